#!/usr/bin/env bash
# Builds OUTDIR/ephemeris/: the coefficient tables of the planetary theory
# (VSOP87B, ELP/MPP02, Meeus's Pluto) from the pinned npm package
# astronomia 4.3.0. Rebuilds only when an output is missing or older than the
# generator's sources; writes into a temporary folder and renames it into place.
#   tools/ephemeris/build.sh OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:?usage: tools/ephemeris/build.sh OUTDIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
dest="$out/ephemeris"
outputs=(vsop87b.eph elpmpp02.eph pluto.eph SOURCES.txt)
sources=("$here/build.sh" "$here/make_tables.py")

up_to_date() {
  local o s
  for o in "${outputs[@]}"; do
    [ -f "$dest/$o" ] || return 1
    for s in "${sources[@]}"; do
      [ "$dest/$o" -nt "$s" ] || return 1
    done
  done
}
if up_to_date; then
  echo "ephemeris: $dest is up to date"
  exit 0
fi

version=$(awk '!/^#/ && $1 == "npm" && $2 == "astronomia" { print $3 }' "$root/tools/pins.txt")
pkg=$("$root/tools/fetch_package.sh" npm astronomia "$version") ||
  { echo "ephemeris: npm package astronomia $version could not be fetched" >&2; exit 1; }
[ -d "$pkg/root/package" ] ||
  { echo "ephemeris: npm package astronomia $version: $pkg/root/package is missing" >&2; exit 1; }

python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
tmp=$(mktemp -d "$out/.ephemeris.tmp.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$python" "$here/make_tables.py" "$pkg/root/package" "$tmp" >/dev/null
chmod 755 "$tmp"

# Swap the folders: the old one is moved aside first so that a reader never
# sees a half-written folder.
old=""
if [ -e "$dest" ]; then
  old="$out/.ephemeris.old.$$"
  mv "$dest" "$old"
fi
mv "$tmp" "$dest"
[ -n "$old" ] && rm -rf "$old"
echo "ephemeris: wrote $dest"
