#!/usr/bin/env bash
# Ordinary mistakes of an operator, each with the exact console end, the
# standard error and the exit status it gives: empty paths (which change
# nothing), misspelt options (which change nothing but a warning), and a
# path too long for the error line. Files that must not be written over
# have their case folders (tests/cases/same-file-*, publish-json-is-*).
#   mistakes_test.sh STELVIX_BINARY
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

config() { # listing, plain report, ANSI report, index
  printf 'Sysop\r\n%s\r\n%s\r\n%s\r\n%s\r\n' "$1" "$2" "$3" "$4"
  printf '15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n'
}
fresh() {
  rm -rf "$work/game"
  mkdir "$work/game"
  config scores.lst ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
  {
    printf '\r\n\r\n\r\n\r\nTurn 8\r\n\r\n\r\n\r\n\r\n\r\n\r\n'
    printf '%-23s %2s      %3s              %8s\r\n' Vael 1 10 500 Alpha 2 3 90
    printf -- '---\r\n'
  } >"$work/game/scores.lst"
  printf 'Vael                   \r\n480\r\n9\r\n---\r\n' >"$work/game/players.idx"
  printf 'old plain\r\n' >"$work/game/ranking.txt"
  printf 'old ansi\r\n' >"$work/game/ranking.ans"
  printf 'turn,title,id,name,alive,planets,production\r\n' >"$work/game/h.csv"
}
contents() { # every file but the locks, for comparing
  (cd "$work/game" && find . -type f ! -name '*.lock' | sort | xargs md5sum)
}

# name | configuration (listing,plain,ANSI,index) | arguments | status |
# console line before "Aborting..." (empty: the run succeeds) | standard error
cases=$(cat <<'EOF'
empty index line|scores.lst,ranking.txt,ranking.ans,|game.cfg|1|Error writing .|stelvix: game.cfg: line 5 is empty: No such file or directory
empty plain report line|scores.lst,,ranking.ans,players.idx|game.cfg|1|Error opening .|stelvix: game.cfg: line 3 is empty: No such file or directory
empty ANSI report line|scores.lst,ranking.txt,,players.idx|game.cfg|1|Error opening .|stelvix: game.cfg: line 4 is empty: No such file or directory
empty listing line|,ranking.txt,ranking.ans,players.idx|game.cfg|1|Cannot locate !|stelvix: game.cfg: line 2 is empty: No such file or directory
two empty report lines|scores.lst,,,players.idx|game.cfg|1|Error opening .|stelvix: game.cfg: line 3 is empty: No such file or directory
empty --html=|scores.lst,ranking.txt,ranking.ans,players.idx|game.cfg --html=|1|Error opening .|stelvix: --html= names no file: No such file or directory
empty --json=|scores.lst,ranking.txt,ranking.ans,players.idx|game.cfg --json=|1|Error opening .|stelvix: --json= names no file: No such file or directory
empty --history=|scores.lst,ranking.txt,ranking.ans,players.idx|game.cfg --history=|1|Error opening .|stelvix: --history= names no file: No such file or directory
EOF
)
while IFS='|' read -r name files arguments status line errors; do
  fresh
  IFS=, read -r listing plain ansi index <<<"$files"
  config "$listing" "$plain" "$ansi" "$index" >"$work/game/game.cfg"
  before=$(contents)
  # shellcheck disable=SC2086
  (cd "$work/game" && "$bin" $arguments >"$work/out" 2>"$work/err" </dev/null)
  got=$?
  [ "$got" = "$status" ] || fail "$name: status $got, not $status"
  tail -n 2 "$work/out" | cmp -s - <(printf '%s\r\nAborting...\r\n' "$line") ||
    fail "$name: console ends $(tail -n 2 "$work/out" | tr -d '\r' | tr '\n' '|')"
  [ "$(cat "$work/err")" = "$errors" ] || fail "$name: standard error $(cat "$work/err")"
  [ "$(contents)" = "$before" ] || fail "$name: a file changed"
done <<<"$cases"

# Misspelt and misplaced options: a warning each, the run otherwise as it is.
fresh
(cd "$work/game" && "$bin" game.cfg >"$work/expected.out" 2>/dev/null)
expected=$(contents)
options=$(cat <<'EOF'
--htm=a.html|stelvix: warning: unknown option --htm=a.html (ignored)
--hstory=h.csv|stelvix: warning: unknown option --hstory=h.csv (ignored)
--HTML=c.html|stelvix: warning: unknown option --HTML=c.html (ignored)
--html|stelvix: warning: option --html needs =FILE (ignored)
--json|stelvix: warning: option --json needs =FILE (ignored)
--history|stelvix: warning: option --history needs =FILE (ignored)
--verbose --verbose|stelvix: warning: unknown option --verbose (ignored)
EOF
)
while IFS='|' read -r arguments warning; do
  fresh
  # shellcheck disable=SC2086
  (cd "$work/game" && "$bin" game.cfg $arguments >"$work/out" 2>"$work/err" </dev/null)
  got=$?
  [ "$got" = 0 ] || fail "$arguments: status $got"
  expected_errors=$warning
  [ "$arguments" = "--verbose --verbose" ] && expected_errors=$(printf '%s\n%s' "$warning" "$warning")
  [ "$(cat "$work/err")" = "$expected_errors" ] || fail "$arguments: standard error $(cat "$work/err")"
  cmp -s "$work/out" "$work/expected.out" || fail "$arguments: the console differs"
  [ "$(contents)" = "$expected" ] || fail "$arguments: the files differ from a run without it"
done <<<"$options"
# Switches of one dash or a slash stay silent, and --help says nothing else.
fresh
(cd "$work/game" && "$bin" game.cfg -x /y -- >/dev/null 2>"$work/err")
[ ! -s "$work/err" ] || fail "switches: standard error $(cat "$work/err")"
(cd "$work/game" && "$bin" --help --htm=x >/dev/null 2>"$work/err")
[ ! -s "$work/err" ] || fail "--help: standard error $(cat "$work/err")"

# Lines on standard error that name the real cause: the folder a file
# cannot be written in (run as another user, the index itself writable by
# all), the wait for another run's lock, and a DOS switch without a
# configuration file. The console keeps its lines.
# name | set-up | runs as | arguments | status | console line before
# "Aborting..." (empty: none) | standard error
notes=$(cat <<'EOF'
folder not writable|unwritable_folder|nobody|game.cfg|1|Error writing players.idx.|stelvix: players.idx: cannot write in folder @GAME@: Permission denied
lock wait|held_lock|root|game.cfg|0||stelvix: waiting up to 30 s for another run on players.idx
-h|:|root|-h|2||stelvix: no configuration file named; try --help
EOF
)
unwritable_folder() {
  chmod 0755 "$work" "$work/game"
  chmod 0666 "$work/game/players.idx"
}
held_lock() {
  flock "$work/game/players.idx.lock" sleep 1 &
  while [ ! -e "$work/game/players.idx.lock" ]; do sleep 0.01; done
  sleep 0.2
}
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && command -v flock >/dev/null; then
  # The binary copied where the other user can reach it: the build may lie
  # in a folder only its owner may enter (a clone in root's home).
  mkdir -m 0755 "$work/own"
  cp "$bin" "$work/own/stelvix"
  chmod 0755 "$work" "$work/own/stelvix"
  setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$work/own/stelvix" ||
    fail "nobody cannot reach $work (TMPDIR=${TMPDIR:-})"
  while IFS='|' read -r name setup user arguments status line errors; do
    fresh
    "$setup"
    before=$(contents)
    runner=("$bin")
    [ "$user" = nobody ] && runner=(setpriv --reuid=65534 --regid=65534 --clear-groups "$work/own/stelvix")
    # shellcheck disable=SC2086
    (cd "$work/game" && "${runner[@]}" $arguments >"$work/out" 2>"$work/err" </dev/null)
    got=$?
    wait
    [ "$got" = "$status" ] || fail "$name: status $got, not $status"
    [ "$(cat "$work/err")" = "${errors//@GAME@/$work/game}" ] || fail "$name: standard error $(cat "$work/err")"
    if [ -n "$line" ]; then
      tail -n 2 "$work/out" | cmp -s - <(printf '%s\r\nAborting...\r\n' "$line") ||
        fail "$name: console ends $(tail -n 2 "$work/out" | tr -d '\r' | tr '\n' '|')"
      [ "$(contents)" = "$before" ] || fail "$name: a file changed"
    fi
  done <<<"$notes"
  chmod 0700 "$work"
elif [ -n "${STELVIX_NO_SKIPS:-}" ]; then
  fail "the standard error notes need root, setpriv and flock"
else
  echo "SKIP: the standard error notes need root, setpriv and flock"
fi

# A path too long for the standard error line: shortened in its middle, the
# reason kept at the end.
fresh
long=missing/$(printf 'k%.0s' $(seq 1 240))
config "$long" ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
(cd "$work/game" && "$bin" game.cfg >/dev/null 2>"$work/err")
case $(cat "$work/err") in
  "stelvix: missing/kkk"*"…"*"kkk: No such file or directory") ;;
  *) fail "long path: standard error $(cat "$work/err")" ;;
esac
[ "$(wc -c <"$work/err")" -le 265 ] || fail "long path: the line is longer than a text"
exit $failed
