#!/usr/bin/env bash
# Every C++ and C source of the project is formatted as .clang-format says.
#   format_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' 'bench/*.cpp' 'bench/*.hpp' \
  'bench/*.c' 2>/dev/null || find src tests bench -name '*.[ch]pp' -o -name '*.c')
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted"
