#!/usr/bin/env bash
# Builds the data folder from pinned Debian and npm packages (downloads are
# cached in .cache/). Each generator rebuilds only when its output is missing
# or older than its own sources.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-data}
mkdir -p "$out"
for gen in tools/*/build.sh; do
  [ -x "$gen" ] || continue
  "$gen" "$out"
done
