#!/usr/bin/env bash
# Data-folder compiler, part B: comet and asteroid element lists, Milky Way
# outlines, the places file, the pictures of images/ and CREDITS.txt.
#   tools/data_misc/build.sh OUT
# Rebuilds only when an output is missing or the compiler changed; sources are
# the pinned packages of tools/fetch_package.sh (cached in .cache/).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 1 ]; then
  echo "usage: $0 OUT" >&2
  exit 2
fi
command -v convert >/dev/null 2>&1 ||
  { echo "data_misc: ImageMagick's convert is needed (Debian package imagemagick)" >&2; exit 1; }
exec python3 "$here/build_misc.py" "$1"
