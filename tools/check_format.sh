#!/usr/bin/env bash
# Checks that the C++ sources follow the repository's .clang-format: prints
# clang-format's complaints and exits non-zero when any file would change.
# Nothing is rewritten; to format a file, run clang-format -i on it.
#   tools/check_format.sh [FILE...]   (default: every .cpp and .h of src tests bench tools but
#   the generated tables, which must stay as their generator writes them)
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null 2>&1 ||
  { echo "check_format: $format not found (Debian package clang-format)" >&2; exit 2; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h' ':!:src/*/generated/*')
fi
[ "${#files[@]}" -gt 0 ] || exit 0
if "$format" --style=file --dry-run -Werror "${files[@]}"; then
  echo "check_format: ${#files[@]} files follow .clang-format"
else
  echo "check_format: files above differ from .clang-format (clang-format -i FILE mends them)" >&2
  exit 1
fi
