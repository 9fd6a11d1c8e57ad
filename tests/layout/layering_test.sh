#!/usr/bin/env bash
# The include arrows in src/ run one way:
#   run -> report, publish, history -> config, roster -> io -> os -> support
# Across one rank only these arrows are allowed: publish -> history (the
# charts read the history). Only io/ and os/ use the system table, and only
# os/ asks which system it is built for (_WIN32). A file over 300 lines is
# named for review (a file's size follows its concern), not failed.
#   layering_test.sh SOURCE_DIR
set -u
src=$1/src
rank() {
  case $1 in
    run) echo 6 ;; report | publish | history) echo 5 ;; config | roster) echo 4 ;;
    io) echo 3 ;; os) echo 2 ;; support) echo 1 ;;
    *) echo 0 ;;
  esac
}
across_allowed() { # module, dependency
  [ "$1" = publish ] && [ "$2" = history ]
}
failed=0
for file in "$src"/*/*.cpp "$src"/*/*.hpp; do
  module=$(basename "$(dirname "$file")")
  name=${file#"$1"/}
  if [ "$(rank "$module")" = 0 ]; then
    echo "$name: folder $module/ has no place in the layers"
    failed=1
  fi
  while IFS= read -r dep; do
    [ "$dep" = "$module" ] && continue
    if [ "$(rank "$dep")" -ge "$(rank "$module")" ] && ! across_allowed "$module" "$dep"; then
      echo "arrow up or across: $name includes $dep/"
      failed=1
    fi
  done < <(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file")
  if [ "$module" != io ] && [ "$module" != os ] && grep -q 'systemCalls' "$file"; then
    echo "$name uses the system table outside io/ and os/"
    failed=1
  fi
  if [ "$module" != os ] && grep -q '_WIN32' "$file"; then
    echo "$name asks for the system outside os/"
    failed=1
  fi
  lines=$(wc -l <"$file")
  if [ "$lines" -gt 300 ]; then
    echo "review: $name has $lines lines"
  fi
done
exit $failed
