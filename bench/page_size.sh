#!/usr/bin/env bash
# The weight of the web page of a long game: 500 turns of 20 empires, values
# walking up to about 300 planets and 100,000 production points, a few
# deaths and one empire joining late; the page of its last turn against
# the target of 150 KB; and the same game over 100 turns, the longest whose
# every turn has its tooltip, against the same target. Both as written and
# gzipped.
#   bench/page_size.sh STELVIX
set -euo pipefail
stelvix=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
trap 'rm -rf "${folder:-}"' EXIT
page() { # turns: writes the game into a new folder and its last page
folder=$(mktemp -d)
python3 "$here/long_game.py" "$folder" "$1"
(cd "$folder" && SOURCE_DATE_EPOCH=1798156800 "$stelvix" stelvix.cfg --html=rankings.html --history=history.csv >/dev/null)
size=$(stat -c %s "$folder/rankings.html")
packed=$(gzip -9c "$folder/rankings.html" | wc -c)
rm -rf "$folder"
}
page 500
printf '%-46s %10.1f KB %13s %8s   at most 150 KB (gzipped %.1f KB)\n' \
  "web page of 500 turns of 20 empires" "$(echo "$size / 1000" | bc -l)" "" "" "$(echo "$packed / 1000" | bc -l)"
page 100
printf '%-46s %10.1f KB %13s %8s   at most 150 KB (gzipped %.1f KB)\n' \
  "web page of 100 turns, a tooltip at each turn" "$(echo "$size / 1000" | bc -l)" "" "" "$(echo "$packed / 1000" | bc -l)"
