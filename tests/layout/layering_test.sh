#!/usr/bin/env bash
# The include arrows in src/ run one way: run -> config, roster, report ->
# platform -> support. Inside the middle layer only report may read config
# and roster. Also holds the size limits: no file over 300 lines.
#   layering_test.sh SOURCE_DIR
set -u
src=$1/src
rank() {
  case $1 in
    run) echo 4 ;; config | roster | report) echo 3 ;; platform) echo 2 ;; support) echo 1 ;;
    *) echo 0 ;;
  esac
}
failed=0
for file in "$src"/*/*.cpp "$src"/*/*.hpp; do
  module=$(basename "$(dirname "$file")")
  while IFS= read -r dep; do
    [ "$dep" = "$module" ] && continue
    if [ "$(rank "$dep")" -ge "$(rank "$module")" ]; then
      if [ "$module" = report ] && { [ "$dep" = config ] || [ "$dep" = roster ]; }; then
        continue
      fi
      echo "arrow up or across: ${file#"$1"/} includes $dep/"
      failed=1
    fi
  done < <(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file")
  lines=$(wc -l <"$file")
  if [ "$lines" -gt 300 ]; then
    echo "${file#"$1"/} has $lines lines"
    failed=1
  fi
done
exit $failed
