#!/usr/bin/env bash
# Ctrl+C on a Windows run that has written temporaries: Wine turns SIGINT
# into the console's CTRL_C_EVENT, the run's handler removes its temporary
# files and the process ends with STATUS_CONTROL_C_EXIT (Wine shows its low
# byte, 58), every file as it was. A run killed outright leaves its
# temporaries; the next run finds their process gone and removes them.
#   control_test.sh STELVIX_EXE SOURCE_DIR
set -u
exe=$(realpath "$1")
source=$(cd "$2" && pwd)
runner=$source/tests/windows/wine_run.sh
work=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
temporaries() { find . -name '.stelvix-*' | wc -l; }

laid=$(mktemp -d)
bash "$source/tests/e2e/case_folder.sh" "$source/tests/cases/full-twenty" "$laid/case" || exit 1
cp "$laid"/case/in/* .
rm -rf "$laid"
sed 's/^ranking\.ans\r$/pipe.ans\r/' stelvix.cfg >pipe.cfg
before=$(cat players.idx ranking.txt 2>/dev/null | md5sum)
# The ANSI report is a named pipe of one page that nobody reads: the run
# blocks writing it, with the index, its undo record and the plain report
# in temporaries.
mkfifo pipe.ans
/usr/bin/python3 -c '
import fcntl, os, time
fd = os.open("pipe.ans", os.O_RDWR)
fcntl.fcntl(fd, 1031, 4096)  # F_SETPIPE_SZ
time.sleep(120)' &
holder=$!
disown "$holder"
set -m # the background run keeps SIGINT

blocked_run() {
  "$runner" "$exe" pipe.cfg >stdout 2>stderr </dev/null &
  run=$!
  local tries=0
  while [ "$(temporaries)" -lt 3 ] && [ $tries -lt 3000 ]; do
    sleep 0.01; tries=$((tries + 1))
  done
  [ "$(temporaries)" = 3 ] || { fail "the blocked run made no temporaries"; cat stderr; }
}

blocked_run
kill -INT "$run"
wait "$run"; status=$?
[ "$status" = 58 ] || fail "status $status, not 58 (STATUS_CONTROL_C_EXIT)"
[ "$(temporaries)" = 0 ] || fail "Ctrl+C left a temporary file"
[ "$(cat players.idx ranking.txt 2>/dev/null | md5sum)" = "$before" ] || fail "Ctrl+C changed a file"

blocked_run
kill -KILL "$run"
wait "$run" 2>/dev/null
[ "$(temporaries)" = 3 ] || fail "a killed run should leave its temporaries"
"$runner" "$exe" stelvix.cfg >/dev/null 2>&1 </dev/null || fail "the run after the kill failed"
[ "$(temporaries)" = 0 ] || fail "the run after the kill left the temporaries"
exit $failed
