#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds from its seeds.
#   run_fuzzers.sh SECONDS [BUILD_DIR]
# The corpus grows in a temporary folder, never in the source tree.
set -euo pipefail
seconds=${1:?usage: run_fuzzers.sh SECONDS [BUILD_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
build=${2:-$here/../../build/fuzz}
corpus=$(mktemp -d)
findings="$build/fuzz-findings"
mkdir -p "$findings"
trap 'rm -rf "$corpus"' EXIT

status=0
passed=0
failed=0
for name in config index listing run history; do
  target="$build/tests/fuzz/fuzz_$name"
  mkdir -p "$corpus/$name"
  echo "== fuzz_$name for ${seconds}s"
  if (cd "$corpus" && "$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus/$name" "$here/seeds/$name" >"$corpus/$name.log" 2>&1); then
    grep -E '^(Done|stat::number_of_executed_units)' "$corpus/$name.log" || true
    passed=$((passed + 1))
  else
    echo "fuzz_$name found a failing input (kept in $findings):"
    tail -n 40 "$corpus/$name.log"
    status=1
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
