#!/usr/bin/env bash
# The site of a long game, 500 turns of 20 empires (long_game.py):
#   - a --site run with the archive already built (a re-run of the last
#     turn, which writes its page, the page before it, the empires' pages
#     and the indexes) against the same run with --html --history: at most
#     1.5x, as medians of per-pair ratios over interleaved pairs;
#   - building the whole archive into an empty folder against half a
#     --html run for each turn, as medians of 5 runs;
#   - the weight of each kind of page.
#   bench/site_time.sh STELVIX PAIR_TIMER PAIRS WARMUP
set -euo pipefail
stelvix=$(realpath "$1")
timer=$(realpath "$2")
pairs=$3
warmup=$4
here=$(cd "$(dirname "$0")" && pwd)
base=/tmp
[ -d /dev/shm ] && base=/dev/shm
folder=$(mktemp -d "$base/stelvix-site.XXXXXX")
trap 'rm -rf "$folder"' EXIT
turns=500
python3 "$here/long_game.py" "$folder" "$turns"
cd "$folder"
cp history.csv history.start
: >players.start
export SOURCE_DATE_EPOCH=1798156800

# The whole archive: every turn's page from the history, into an empty folder.
archive_ms=$(python3 - "$stelvix" <<'PY'
import shutil, statistics, subprocess, sys, time
stelvix = sys.argv[1]
times = []
for _ in range(5):
    shutil.copy("history.start", "history.csv")
    shutil.copy("players.start", "players.idx")
    shutil.rmtree("site", ignore_errors=True)
    subprocess.run(["mkdir", "site"], check=True)
    start = time.perf_counter()
    subprocess.run([stelvix, "stelvix.cfg", "--history=history.csv", "--site=site"], check=True,
                   stdout=subprocess.DEVNULL)
    times.append((time.perf_counter() - start) * 1000)
print("%.1f" % statistics.median(times))
PY
)
pages=$(ls site/turn-*.html | wc -l)
cp players.idx players.saved
result=$("$timer" "$pairs" "$warmup" players.idx players.saved \
  -- "$stelvix" stelvix.cfg --history=history.csv --site=site \
  -- "$stelvix" stelvix.cfg --history=history.csv --html=page.html)
read -r site_ms html_ms ratio _ <<<"$result"
met=$([ "$(echo "$ratio <= 1.5" | bc -l)" = 1 ] && echo met || echo MISSED)
printf '%-46s %10.1f ms %10.1f ms %7.2fx   at most 1.5x: %s\n' \
  "--site re-run of 500 turns, against --html" "$site_ms" "$html_ms" "$ratio" "$met"
per_turn=$(echo "$archive_ms / $pages / $html_ms" | bc -l)
printf '%-46s %10.1f ms %13s %7.3fx   at most 0.5x a --html run a turn (%d pages)\n' \
  "the whole archive of 500 turns" "$archive_ms" "" "$per_turn" "$pages"
kb() { echo "$(stat -c %s "$1") / 1000" | bc -l; }
for page in index.html "turn-$((turns - 1)).html" turn-50.html empire-1.html empire-4.html classic.html turns.html \
  feed.atom feed.json; do
  printf '%-46s %10.1f KB\n' "site: $page" "$(kb "site/$page")"
done
printf '%-46s %10.1f KB   in %d files\n' "site: all of it" \
  "$(echo "$(cat site/* | wc -c) / 1000" | bc -l)" "$(ls site | wc -l)"
