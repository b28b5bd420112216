#!/usr/bin/env bash
# Fetches one pinned package into the download cache and unpacks it once.
#   tools/fetch_package.sh deb NAME VERSION   -> prints DIR; the package is unpacked in DIR/root
#   tools/fetch_package.sh npm NAME VERSION   -> prints DIR; the tarball is unpacked in DIR/root (DIR/root/package/...)
# Safe to call from several generators at once (one lock per package).
# A download or unpack failure, or a package or version not pinned in
# tools/pins.txt, fails
# with a message naming the package.
set -euo pipefail
kind=$1 name=$2 version=$3
root=$(cd "$(dirname "$0")/.." && pwd)
# Only what tools/pins.txt pins is fetched, so the data compile stays reproducible.
pinned=$(awk -v k="$kind" -v n="$name" '!/^#/ && $1 == k && $2 == n { print $3 }' "$root/tools/pins.txt")
[ -n "$pinned" ] || { echo "fetch: $kind package $name is not pinned in tools/pins.txt" >&2; exit 1; }
[ "$pinned" = "$version" ] ||
  { echo "fetch: $kind package $name $version: tools/pins.txt pins version $pinned" >&2; exit 1; }
cache=${ORBISTO_CACHE:-$root/.cache}
mkdir -p "$cache/$kind"
dest="$cache/$kind/$name-$version"
exec 9>"$dest.lock"
flock 9
if [ -f "$dest/.complete" ]; then echo "$dest"; exit 0; fi
rm -rf "$dest" "$dest.part"
mkdir -p "$dest.part"
fail() { echo "fetch: $kind package $name $version: $*" >&2; rm -rf "$dest.part"; exit 1; }
case "$kind" in
  deb)
    (cd "$dest.part" && apt-get download "$name=$version" >/dev/null 2>"$dest.part/err") ||
      { apt-get update -qq >/dev/null 2>&1 || true
        (cd "$dest.part" && apt-get download "$name=$version" >/dev/null 2>"$dest.part/err") ||
          fail "cannot be downloaded ($(tail -n1 "$dest.part/err"))"; }
    deb=$(ls "$dest.part"/*.deb 2>/dev/null | head -n1)
    [ -n "$deb" ] || fail "no .deb arrived"
    dpkg-deb -x "$deb" "$dest.part/root" 2>"$dest.part/err" || fail "corrupt archive ($(tail -n1 "$dest.part/err"))"
    rm -f "$deb"
    ;;
  npm)
    # npm keeps its own cache beside ours, so that no home folder is needed.
    (cd "$dest.part" && npm_config_cache="$cache/npm-cache" npm pack --silent "$name@$version" \
      >/dev/null 2>"$dest.part/err") ||
      fail "cannot be downloaded ($(tail -n1 "$dest.part/err"))"
    tgz=$(ls "$dest.part"/*.tgz 2>/dev/null | head -n1)
    [ -n "$tgz" ] || fail "no tarball arrived"
    mkdir -p "$dest.part/root"
    tar -xzf "$tgz" -C "$dest.part/root" 2>"$dest.part/err" || fail "corrupt archive ($(tail -n1 "$dest.part/err"))"
    rm -f "$tgz"
    ;;
  *) echo "fetch: unknown kind $kind" >&2; exit 2 ;;
esac
rm -f "$dest.part/err"
touch "$dest.part/.complete"
mv "$dest.part" "$dest"
echo "$dest"
