#!/usr/bin/env bash
# A season of one game, turn by turn, as an operator plays it with the
# page, the document and the history: new turns, a re-run, a corrected
# listing, an older listing, and a game whose title carries no turn
# number. Each step's status and standard error are exact; a corrected turn
# leaves every file as a run of the corrected listing straight after the
# turn before it would.
#   season_test.sh STELVIX_BINARY
set -u
bin=$1
runner=${STELVIX_RUNNER:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1798156800
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A listing: its title, the planets of two empires (production a hundred
# times that), and a third empire's name when it is in the game.
listing() { # title, vael, talon [, third]
  printf 'KYVORATH\r\n\r\n\r\n\r\n%s\r\n\r\n\r\n\r\n\r\n\r\n\r\n' "$1"
  printf '%-23s %2s     %3s               %8s\r\n' "Hegemony of Vael" 1 "$2" $(($2 * 100)) \
    "Red Talon Dominion" 2 "$3" $(($3 * 100))
  if [ -n "${4:-}" ]; then
    printf '%-23s %2s     %3s               %8s\r\n' "$4" 3 5 500
  fi
  printf -- '---\r\n'
}
new_game() { # folder
  rm -rf "$1"
  mkdir -p "$1"
  printf 'Sysop\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n' >"$1/game.cfg"
  printf '%s\r\n' 15 1 14 1 11 1 1 0 8 0 12 1 >>"$1/game.cfg"
}
# Plays one turn in the folder; status, console and errors tell how it went.
play() { # folder, title, vael, talon [, third]
  listing "$2" "$3" "$4" "${5:-}" >"$1/scores.lst"
  (cd "$1" && $runner "$bin" game.cfg --history=h.csv --json=r.json --html=r.html >out 2>err </dev/null)
  status=$?
  console=$(tr -d '\r' <"$1/out")
  errors=$(tr -d '\r' <"$1/err")
}
files() { # folder: every file the runs write, by content
  (cd "$1" && md5sum players.idx h.csv r.json r.html ranking.txt ranking.ans)
}
expect() { # step, status, errors
  [ "$status" = "$2" ] || fail "$1: status $status, expected $2 ($errors)"
  [ "$errors" = "$3" ] || fail "$1: standard error [$errors], expected [$3]"
}

season=$work/season
title='Game 12 "Rim of Ashes", turn'
new_game "$season"
play "$season" "$title 48" 10 8
expect "turn 48" 0 ""
cp -a "$season" "$work/after-48"
play "$season" "$title 49" 11 9 "Sable Reach"
expect "turn 49" 0 ""

# On a copy, a re-run and a correction of turn 49, in which Sable Reach
# joined: it stays in the tables.
joined=$work/joined
cp -a "$season" "$joined"
before=$(files "$joined")
play "$joined" "$title 49" 11 9 "Sable Reach"
expect "re-run of turn 49" 0 ""
[ "$(files "$joined")" = "$before" ] || fail "re-run of turn 49: the files changed"
play "$joined" "$title 49" 12 9 "Sable Reach"
expect "turn 49 corrected" 0 "stelvix: warning: scores.lst: turn 49 corrected"
play "$work/after-48" "$title 49" 12 9 "Sable Reach"
[ "$(files "$joined")" = "$(files "$work/after-48")" ] && grep -q 'Sable Reach' "$joined/ranking.txt" ||
  fail "turn 49 corrected: the files differ from those of the corrected listing played after turn 48"
play "$season" "$title 50" 12 9 "Sable Reach"
expect "turn 50" 0 ""
grep -q '"turn": 50' "$season/r.json" || fail "turn 50: the document does not show the game's turn"
grep -q 'on turn 50\.' "$season/r.html" || fail "turn 50: the page's preview does not show the game's turn"
grep -q '>50</text>' "$season/r.html" || fail "turn 50: the charts' axis does not show the game's turn"
[ "$(grep -c '^3,' "$season/h.csv")" = 3 ] || fail "turn 50: the history's third turn is not there"
cp -a "$season" "$work/after-50"

# The same listing again: the run shows what the last one showed.
before=$(files "$season")
play "$season" "$title 50" 12 9 "Sable Reach"
expect "re-run of turn 50" 0 ""
case $console in *"Same score listing as the last run: previous values kept."*) ;;
  *) fail "re-run of turn 50: no line says the previous values were kept" ;; esac
[ "$(files "$season")" = "$before" ] || fail "re-run of turn 50: the files changed"

# Turn 51, then a corrected listing of it: the files are those of the
# corrected listing played straight after turn 50.
play "$season" "$title 51" 13 10 "Sable Reach"
expect "turn 51" 0 ""
cp -a "$season" "$work/after-51"
# Sable Reach, new on turn 49, has no row in the corrected listing.
missing="stelvix: warning: scores.lst: no row for Sable Reach (kept with 0; --forget removes it)"
play "$season" "$title 51" 13 12
expect "turn 51 corrected" 0 "$missing"$'\n'"stelvix: warning: scores.lst: turn 51 corrected"
play "$work/after-50" "$title 51" 13 12
expect "turn 51 played once" 0 "$missing"
[ "$(files "$season")" = "$(files "$work/after-50")" ] ||
  fail "turn 51 corrected: the files differ from those of the corrected listing played after turn 50"
[ "$(grep -c '^4,.*,Red Talon Dominion,1,12,1200' "$season/h.csv")" = 1 ] && ! grep -q '^5,' "$season/h.csv" ||
  fail "turn 51 corrected: the history does not hold the corrected turn in place of the first"

# --undo puts the index and the history back as they were before the
# correction, one step: --check with it changes nothing, a second one
# finds nothing to undo.
undo() { # folder, words...
  local folder=$1
  shift
  (cd "$folder" && $runner "$bin" game.cfg --history=h.csv "$@" >out 2>err </dev/null)
  status=$?
  console=$(tr -d '\r' <"$folder/out")
  errors=$(tr -d '\r' <"$folder/err")
}
before=$(files "$season")
undo "$season" --undo --check
expect "undo, checked" 0 ""
case $console in *"--undo would put the index and the history back as before the last run."*"Check only: no file changed.") ;;
  *) fail "undo, checked: the console does not say what it would restore" ;; esac
[ "$(files "$season")" = "$before" ] || fail "undo, checked: a file changed"
undo "$season" --undo
expect "undo of the correction" 0 ""
case $console in *"Undone: the index and the history are as before the last run."*) ;;
  *) fail "undo of the correction: the console does not say it" ;; esac
(cd "$season" && md5sum players.idx h.csv) >"$work/undone"
(cd "$work/after-51" && md5sum players.idx h.csv) >"$work/expected"
cmp -s "$work/undone" "$work/expected" || fail "undo of the correction: the index and the history are not those before it"
undo "$season" --undo
expect "second undo" 1 "stelvix: players.idx.undo: nothing to undo (one --undo puts back the last run that changed the index)"
cmp -s <(cd "$season" && md5sum players.idx h.csv) "$work/expected" || fail "second undo: a file changed"
# The correction again, so the season goes on from it.
play "$season" "$title 51" 13 12
expect "turn 51 corrected again" 0 "$missing"$'\n'"stelvix: warning: scores.lst: turn 51 corrected"

# An older turn of the same game stops the run and changes nothing.
before=$(files "$season")
play "$season" "$title 49" 11 9 "Sable Reach"
expect "turn 49 after 51" 1 "stelvix: scores.lst: turn 49 is older than turn 51, which the last run read; nothing changed (--undo takes that run back)"
case $console in *"Error in reading scores.lst"$'\n'"Aborting..."*) ;;
  *) fail "turn 49 after 51: the console does not end with the listing's read failure" ;; esac
[ "$(files "$season")" = "$before" ] || fail "turn 49 after 51: a file changed"

# A listing whose columns were mangled (an editor turned blanks into
# tabs), then --undo, then the good listing: the season is as clean as if
# the mangled one had never been read.
cp -a "$season" "$work/before-52"
listing "$title 52" 14 12 | sed 's/   /\t/' >"$season/scores.lst"
(cd "$season" && $runner "$bin" game.cfg --history=h.csv --json=r.json --html=r.html >out 2>err </dev/null)
[ $? = 0 ] && grep -q "holds a tab" "$season/err" || fail "mangled turn 52: no warning of the tabs"
undo "$season" --undo
expect "undo of the mangled turn" 0 ""
play "$season" "$title 52" 14 12
play "$work/before-52" "$title 52" 14 12
[ "$(files "$season")" = "$(files "$work/before-52")" ] ||
  fail "turn 52 after the undo: the files differ from those of a season that never read the mangled listing"

# The next game, whose title's turn is lower: a new turn, not an older one.
play "$season" 'Game 13 "Cold Stars", turn 3' 2 2 "Sable Reach"
expect "a new game's turn 3" 0 ""
grep -q '"turn": 3' "$season/r.json" || fail "a new game's turn 3: the document does not show it"

# A title without a turn number: every changed listing is a new turn, for
# the history too; the document then shows the history's turn.
plain=$work/plain
new_game "$plain"
play "$plain" "Game 12" 10 8
expect "untitled turn 1" 0 ""
play "$plain" "Game 12" 11 9
expect "untitled turn 2" 0 ""
play "$plain" "Game 12" 11 9
expect "untitled re-run" 0 ""
[ "$(grep -c '^2,' "$plain/h.csv")" = 2 ] || fail "untitled: the second listing did not make a second turn"
[ "$(grep -c '^3,' "$plain/h.csv")" = 0 ] || fail "untitled: the re-run made a third turn"
grep -q '"turn": 2' "$plain/r.json" || fail "untitled: the document does not show the history's turn"

# A listing of the rows given as "ID:planets:name" (production a hundred
# times the planets), played with the options in the array extra.
extra=()
play_rows() { # folder, title, rows...
  local folder=$1 title=$2 row id planets name
  shift 2
  {
    printf 'KYVORATH\r\n\r\n\r\n\r\n%s\r\n\r\n\r\n\r\n\r\n\r\n\r\n' "$title"
    for row in "$@"; do
      IFS=: read -r id planets name <<<"$row"
      printf '%-23s %2s     %3s               %8s\r\n' "$name" "$id" "$planets" $((planets * 100))
    done
    printf -- '---\r\n'
  } >"$folder/scores.lst"
  (cd "$folder" && $runner "$bin" game.cfg --history=h.csv "${extra[@]}" >out 2>err </dev/null)
  status=$?
  errors=$(tr -d '\r' <"$folder/err")
}
forget=$work/forget
never=$work/never
corrected="stelvix: warning: scores.lst: turn 2 corrected"

# Forgetting the first of three empires in a corrected listing of the
# turn: the others' Last values are still those of the turn before, as in
# a game the forgotten empire never played.
new_game "$forget"
play_rows "$forget" "Tide, turn 1" 1:10:Amber 2:20:Basalt 3:30:Cinder
play_rows "$forget" "Tide, turn 2" 1:11:Amber 2:21:Basalt 3:31:Cinder
extra=(--forget=Amber)
play_rows "$forget" "Tide, turn 2" 2:22:Basalt 3:32:Cinder
expect "turn 2 corrected, Amber forgotten" 0 "$corrected"
extra=()
new_game "$never"
play_rows "$never" "Tide, turn 1" 2:20:Basalt 3:30:Cinder
play_rows "$never" "Tide, turn 2" 2:22:Basalt 3:32:Cinder
cmp -s "$forget/ranking.txt" "$never/ranking.txt" ||
  fail "turn 2 corrected, Amber forgotten: the tables differ from those of a game without Amber"

# An empire forgotten on a new turn, then a corrected listing of that turn:
# merged after the turn before, as in a game without the forgotten empire.
new_game "$forget"
play_rows "$forget" "Tide, turn 1" 1:10:Amber 2:20:Basalt 3:30:Cinder
extra=(--forget=Cinder)
play_rows "$forget" "Tide, turn 2" 1:11:Amber 2:21:Basalt
expect "turn 2, Cinder forgotten" 0 ""
extra=()
play_rows "$forget" "Tide, turn 2" 1:12:Amber 2:22:Basalt
expect "turn 2 corrected after Cinder was forgotten" 0 "$corrected"
new_game "$never"
play_rows "$never" "Tide, turn 1" 1:10:Amber 2:20:Basalt
play_rows "$never" "Tide, turn 2" 1:12:Amber 2:22:Basalt
cmp -s "$forget/ranking.txt" "$never/ranking.txt" ||
  fail "turn 2 corrected after Cinder was forgotten: the tables differ from those of a game without Cinder"

# --undo stops, changing nothing, when it cannot put back what the last
# run changed: the index or the history changed since, or a history the
# run rewrote whole (a spreadsheet saved it with its own line ends).
# name | done to the folder before the last run | after it | standard error
edit_index() { printf '\r\n' >>"$1/players.idx"; }
save_history_with_lf() { sed -i 's/\r$//' "$1/h.csv"; }
add_history_row() { printf '3,Tide,1,Amber,1,1,100\r\n' >>"$1/h.csv"; }
stops=$(cat <<'EOF'
index edited|:|edit_index|stelvix: players.idx: changed since the last run wrote it
history saved by a spreadsheet|save_history_with_lf|:|stelvix: h.csv: the last run rewrote it whole; its old rows are not kept
history changed|:|add_history_row|stelvix: h.csv: changed since the last run wrote it
EOF
)
while IFS='|' read -r name before after stop; do
  new_game "$never"
  play_rows "$never" "Tide, turn 1" 1:10:Amber
  "$before" "$never"
  play_rows "$never" "Tide, turn 2" 1:11:Amber
  "$after" "$never"
  kept=$(cd "$never" && md5sum players.idx players.idx.undo h.csv)
  undo "$never" --undo
  expect "--undo, $name" 1 "$stop"
  [ "$(cd "$never" && md5sum players.idx players.idx.undo h.csv)" = "$kept" ] || fail "--undo, $name: a file changed"
done <<<"$stops"

[ $failed = 0 ] && echo "a season of turns, a re-run, a correction and an older turn"
exit $failed
