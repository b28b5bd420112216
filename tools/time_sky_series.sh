#!/bin/sh
# Times 1,000 instants of `orbisto sky` computed in one run (--from/--to/--step)
# against the same 1,000 instants computed by 1,000 runs of one instant each.
# Usage: tools/time_sky_series.sh [BUILD_DIR] [--object NAME]
# Prints the wall-clock seconds of each way; the outputs are checked equal.
set -eu
build=build
if [ $# -gt 0 ]; then
  build=$1
  shift
fi
bin="$build/bin/orbisto"
[ -x "$bin" ] || { echo "no $bin: build the orbisto target first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1,000 instants a minute apart: 2024-01-15T18:00:00 .. 2024-01-16T10:39:00.
now() { date +%s.%N; }
start=$(now)
"$bin" sky --from 2024-01-15T18:00:00 --to 2024-01-16T10:39:00 --step 1m "$@" >"$work/one-run.jsonl"
middle=$(now)
i=0
while [ $i -lt 1000 ]; do
  m=$((18 * 60 + i))
  day=$((15 + m / 1440))
  at=$(printf '2024-01-%02dT%02d:%02d:00' $day $((m % 1440 / 60)) $((m % 60)))
  if [ $# -gt 0 ]; then
    "$bin" sky --at "$at" "$@" >>"$work/many-runs.jsonl"  # --object lines carry the time
  else
    "$bin" sky --at "$at" | sed "s/^{/{\"time\":\"$at\",/" >>"$work/many-runs.jsonl"
  fi
  i=$((i + 1))
done
end=$(now)
lines=$(wc -l <"$work/one-run.jsonl")
if cmp -s "$work/one-run.jsonl" "$work/many-runs.jsonl"; then same=yes; else same=NO; fi
echo "instants: $lines; outputs equal: $same"
echo "one run:       $(echo "$middle - $start" | bc) s"
echo "1,000 runs:    $(echo "$end - $middle" | bc) s"
