#!/usr/bin/env bash
# The tables in Wine's console, as an operator at a Windows console sees
# them: with output code page 437 the bytes go as they are, with 65001
# (UTF-8) and 850 they are written as UTF-16; each time the frame and shade
# characters must show, with no replacement character.
#   console_test.sh STELVIX_EXE SOURCE_DIR
set -u
exe=$(realpath "$1")
source=$(cd "$2" && pwd)
runner=$source/tests/windows/wine_run.sh
work=$(mktemp -d)
session=stelvix-console-$$
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
cp "$source"/examples/* "$work"/
failed=0
fail() { echo "FAIL: $*"; failed=1; }

screen() { tmux capture-pane -t "$session" -p 2>/dev/null; }
# Waits until the screen shows the text, up to 60 seconds.
await() {
  local tries=0
  until screen | grep -qF -- "$1"; do
    tmux has-session -t "$session" 2>/dev/null || return 1
    tries=$((tries + 1))
    [ $tries -lt 600 ] || return 1
    sleep 0.1
  done
}

tmux new-session -d -s "$session" -x 100 -y 40 -c "$work" \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 $runner cmd" || { echo "FAIL: no tmux session"; exit 1; }
await ">" || { echo "FAIL: no cmd prompt"; screen; exit 1; }
for page in 437 65001 850; do
  tmux send-keys -t "$session" "cls" Enter "chcp $page" Enter
  await "Active code page: $page" || fail "chcp $page"
  tmux send-keys -t "$session" "Z:${exe//\//\\} kyvorath.cfg" Enter
  if ! await "░░╚═════"; then
    fail "code page $page: the frame does not show"
    screen
  elif screen | grep -q $'\xef\xbf\xbd'; then
    fail "code page $page: replacement characters on the screen"
    screen
  fi
done
exit $failed
