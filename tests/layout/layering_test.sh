#!/usr/bin/env bash
# The include arrows between the folders of src/ run one way, down the
# layers below, which are the rows of the picture in doc/DEVELOPMENT.md: a
# folder includes only folders of lower layers, none of its own layer. Only
# io/ and os/ use the system table, and only os/ asks which system it is
# built for (_WIN32). No function is longer than 60 lines. Named for
# review, never failing: the files over 300 lines (a file's size follows
# its concern) and how many layers deep each folder is.
#   layering_test.sh SOURCE_DIR
set -u
src=$1/src
layer() {
  case $1 in
  run) echo 15 ;;
  site) echo 14 ;;
  page) echo 13 ;;
  chart) echo 12 ;;
  state) echo 11 ;;
  publish | report) echo 10 ;;
  history | config) echo 9 ;;
  roster) echo 8 ;;
  io/proc) echo 7 ;;
  io/stage) echo 6 ;;
  io/lock) echo 5 ;;
  io/file) echo 4 ;;
  io/path) echo 3 ;;
  os) echo 2 ;;
  support) echo 1 ;;
  *) echo 0 ;;
  esac
}
failed=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  name=${file#"$1"/}
  rel=${file#"$src"/}
  module=${rel%/*}
  if [ "$(layer "$module")" = 0 ]; then
    echo "$name: folder $module/ has no place in the layers"
    failed=1
  fi
  while IFS= read -r included; do
    dep=${included%/*}
    if [ "$dep" = "$module" ]; then
      [ "${rel%.*}" = "${included%.*}" ] || echo "${rel%.*} ${included%.*}" >>"$edges"
    elif [ "$(layer "$dep")" -lt "$(layer "$module")" ]; then
      :
    else
      echo "arrow up or across: $name includes $included"
      failed=1
    fi
  done < <(sed -n 's|^#include "\([a-z_0-9/]*/[a-z_0-9]*\.hpp\)".*|\1|p' "$file")
  case $module in
  io/* | os) ;;
  *)
    if grep -q 'systemCalls' "$file"; then
      echo "$name uses the system table outside io/ and os/"
      failed=1
    fi
    ;;
  esac
  if [ "$module" != os ] && grep -q '_WIN32' "$file"; then
    echo "$name asks for the system outside os/"
    failed=1
  fi
  lines=$(wc -l <"$file")
  if [ "$lines" -gt 300 ]; then
    echo "review: $name has $lines lines"
  fi
  # A function: from the line at the margin that names it to the brace
  # that closes it at the margin.
  while read -r length function; do
    echo "$name: $function has $length lines, more than 60"
    failed=1
  done < <(awk '
    !open && /^[A-Za-z[]/ { start = $0 ~ /^[A-Za-z[][^=;]*\(/ && $0 !~ /;$/ ? NR : 0; head = $0 }
    !open && /^[ \t]/ && /;$/ { start = 0 }
    !open && start && /\{$/ { open = 1 }
    open && /^\}$/ {
      if (start && NR - start + 1 > 60) {
        sub(/\(.*/, "", head); n = split(head, words, /[ *&]+/); print NR - start + 1, words[n]
      }
      open = 0; start = 0
    }' "$file")
done < <(find "$src" -mindepth 2 -name '*.[ch]pp' | sort)
# How many layers deep each folder is: the longest chain of includes
# between its own files (a file and its header count as one).
awk '
  function folder(u) { sub(/\/[^\/]*$/, "", u); return u }
  {
    for (i = 1; i <= 2; ++i) {
      if (!($i in depth)) { depth[$i] = 1; ++units[folder($i)]; ++total }
    }
    from[NR] = $1; to[NR] = $2
  }
  END {
    # A pass more than there are files: only a circle grows further.
    for (pass = 0; pass <= total; ++pass) {
      for (i = 1; i <= NR; ++i) {
        if (depth[from[i]] < depth[to[i]] + 1) depth[from[i]] = depth[to[i]] + 1
      }
    }
    for (u in depth) if (depth[u] > deepest[folder(u)]) deepest[folder(u)] = depth[u]
    for (f in deepest) {
      if (deepest[f] > units[f]) print "review: " f "/ holds a circle of includes"
      else print "review: " f "/ is " deepest[f] " layers deep"
    }
  }' "$edges" | sort
exit $failed
