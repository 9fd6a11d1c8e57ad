#!/usr/bin/env bash
# Builds a release build with the benchmarks and prints three figures:
#   (a) a whole 20-empire run in-process with every file in memory;
#   (b) stelvix on the 20-empire fixture against cat writing the same bytes
#       to the same places, as a ratio of median wall times;
#   (c) peak resident memory of that run against a C++ program that only
#       returns, as a ratio.
# Uses hyperfine when it is installed, repeated timed runs otherwise.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/.." && pwd)
build="$source/build/bench"
runs=${RUNS:-30}

cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DSTELVIX_BENCH=ON >/dev/null
cmake --build "$build" -j 4 >/dev/null

echo "== (a) whole run in-process, files in memory"
"$build/bench/stelvix_benchmark" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "wholeRun_(median|mean)"

work=$(mktemp -d "$build/run.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$source"/tests/cases/full-twenty/in/* "$work/"
cp "$build/stelvix" "$work/"
cd "$work"
cp players.idx players.start
./stelvix stelvix.cfg >console.out
for f in players.idx ranking.txt ranking.ans console.out; do cp "$f" "$f.ref"; done

# Each timed stelvix run starts from the same index, as the cat run does.
stelvix_command='cp players.start players.idx; ./stelvix stelvix.cfg >console.out'
cat_command='cp players.start players.idx; cat players.idx.ref >players.idx; cat ranking.txt.ref >ranking.txt; cat ranking.ans.ref >ranking.ans; cat console.out.ref >console.out'
# A stricter reference: one cat process writing all those bytes to one file.
one_cat_command='cp players.start players.idx; cat players.idx.ref ranking.txt.ref ranking.ans.ref console.out.ref >console.out'

median_ms() { # command: prints the median wall time in milliseconds
  local times=()
  for _ in $(seq "$runs"); do
    local start=$EPOCHREALTIME
    sh -c "$1"
    local end=$EPOCHREALTIME
    times+=("$(echo "($end - $start) * 1000" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

echo "== (b) whole process against cat, median of $runs runs"
if command -v hyperfine >/dev/null; then
  hyperfine --runs "$runs" --warmup 3 --export-json times.json -n stelvix "$stelvix_command" \
    -n cat "$cat_command" -n one_cat "$one_cat_command" >/dev/null 2>hyperfine.log
  read -r stelvix_ms cat_ms one_cat_ms < <(python3 -c '
import json
r = {x["command"]: x["median"] * 1000 for x in json.load(open("times.json"))["results"]}
print(r["stelvix"], r["cat"], r["one_cat"])')
else
  stelvix_ms=$(median_ms "$stelvix_command")
  cat_ms=$(median_ms "$cat_command")
  one_cat_ms=$(median_ms "$one_cat_command")
fi
printf 'stelvix %.3f ms, cat to the same four places %.3f ms, ratio %.2f (target at most 1.5)\n' \
  "$stelvix_ms" "$cat_ms" "$(echo "$stelvix_ms / $cat_ms" | bc -l)"
printf 'stricter: one cat writing the same bytes to one file %.3f ms, ratio %.2f\n' \
  "$one_cat_ms" "$(echo "$stelvix_ms / $one_cat_ms" | bc -l)"

echo "== (c) peak resident memory against a minimal C++ program"
peak_kb() { # median of ten peak resident sizes in KiB
  for _ in $(seq 10); do
    /usr/bin/time -f %M sh -c "exec $1" 2>&1 >/dev/null | tail -n 1
  done | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
cp players.start players.idx
stelvix_kb=$(peak_kb "./stelvix stelvix.cfg")
minimal_kb=$(peak_kb "$build/bench/minimal_program")
printf 'stelvix %d KiB, minimal %d KiB, ratio %.2f (target at most 1.2)\n' \
  "$stelvix_kb" "$minimal_kb" "$(echo "$stelvix_kb / $minimal_kb" | bc -l)"
