#!/usr/bin/env bash
# The real binary, run as root, against what another local user (nobody,
# another user, or a game's own account) can plant in a shared folder
# (mode 1777, as /tmp) or in the account's game folder: links, lock files,
# FIFOs, foreign files, temporaries, undo records, planted pages and the
# game's configuration. Each case asserts the exit status, the message,
# the victim's files unchanged and nothing created outside.
#   hostile_test.sh STELVIX_BINARY links|locks|modes|commit|temporaries|ways|owners|...|lock-lost
set -u
bin=$1
part=$2
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: needs root to run as a second user"; exit 77
fi
command -v setpriv >/dev/null || { echo "SKIP: setpriv missing (package util-linux)"; exit 77; }
command -v flock >/dev/null || { echo "SKIP: flock missing (package util-linux)"; exit 77; }
# A game's own account, with an entry in the user database (a root run
# works as the game's owner) and a group of another number than its user's;
# nobody cannot serve, since the overflow uid is no one's equal.
owner=games
if ! getent passwd "$owner" >/dev/null; then
  echo "SKIP: no user $owner in the user database (package base-passwd)"; exit 77
fi
owner_ids="$(id -u "$owner"):$(id -g "$owner")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
# The binary is run from a folder that every user may reach, as the run
# works as another user once it has read whose game it is.
cp "$bin" "$work/stelvix"
bin=$work/stelvix
failed=0
fail() { echo "FAIL: $*"; failed=1; }
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
# A second user who is not the overflow user (nobody, whom no owner
# equals): that user's links and folders may lead to that user's own files.
as_other() { setpriv --reuid=4242 --regid=4242 --clear-groups "$@"; }
as_owner() { setpriv --reuid="${owner_ids%:*}" --regid="${owner_ids#*:}" --clear-groups "$@"; }

# The operator's game folder, a shared folder for the reports, and a
# private folder holding a secret that only root may read.
fresh() {
  rm -rf "$work/game" "$work/shared" "$work/private"
  mkdir -m 0755 "$work/game"
  mkdir -m 1777 "$work/shared"
  mkdir -m 0700 "$work/private"
  printf 'root secret\r\n' >"$work/private/secret"
  chmod 0600 "$work/private/secret"
  config ../shared/ranking.txt ../shared/ranking.ans players.idx >"$work/game/game.cfg"
  {
    printf '\r\n\r\n\r\n\r\nTurn 8\r\n\r\n\r\n\r\n\r\n\r\n\r\n'
    printf '%-23s  %2s      %3s                 %8s\r\n' Vael 1 10 500 Alpha 2 3 90
    printf -- '---\r\n'
  } >"$work/game/scores.lst"
}
config() { # plain report, ANSI report, index
  printf 'Sysop\r\nscores.lst\r\n%s\r\n%s\r\n%s\r\n' "$1" "$2" "$3"
  printf '15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n'
}
run() { # arguments: runs stelvix in the game folder, 20 seconds at most
  (cd "$work/game" && timeout 20 "$bin" "$@" >"$work/out" 2>"$work/err" </dev/null)
  status=$?
}
expect() { # case, status, console line before "Aborting...", standard error
  local name=$1
  [ "$status" = "$2" ] || fail "$name: status $status, not $2 ($(cat "$work/err"))"
  if [ -n "$3" ]; then
    tail -n 2 "$work/out" | cmp -s - <(printf '%s\r\nAborting...\r\n' "$3") ||
      fail "$name: console ends $(tail -n 2 "$work/out" | tr -d '\r')"
  fi
  [ "$(cat "$work/err")" = "$4" ] || fail "$name: standard error $(cat "$work/err")"
}
unchanged_secret() { # case
  [ "$(cat "$work/private/secret")" = "$(printf 'root secret\r')" ] || fail "$1: the secret was changed"
  [ "$(ls -A "$work/private")" = secret ] || fail "$1: a file was created in the private folder"
  if grep -rqs 'root secret' "$work/shared" "$work/game"; then fail "$1: the secret was published"; fi
}

links() {
  local shared_link="a link that belongs to another user in a shared folder"
  # Another user's link at a report path: refused before anything is written.
  fresh
  as_nobody ln -s ../private/secret "$work/shared/ranking.txt"
  run game.cfg
  expect "foreign report link" 1 "Error opening ../shared/ranking.txt." \
    "stelvix: ../shared/ranking.txt: $shared_link"
  unchanged_secret "foreign report link"
  [ ! -e "$work/game/players.idx" ] || fail "foreign report link: the index was written"
  # A dangling one, into a folder only root may write: nothing created there.
  fresh
  as_nobody ln -s ../private/planted "$work/shared/ranking.ans"
  run game.cfg
  expect "dangling foreign link" 1 "Error opening ../shared/ranking.ans." \
    "stelvix: ../shared/ranking.ans: $shared_link"
  unchanged_secret "dangling foreign link"
  [ ! -e "$work/shared/ranking.txt" ] || fail "dangling foreign link: the plain report was written"
  # The index in the shared folder, linked to the secret: never read.
  fresh
  config ranking.txt ranking.ans ../shared/players.idx >"$work/game/game.cfg"
  as_nobody ln -s ../private/secret "$work/shared/players.idx"
  run game.cfg --json=rankings.json
  expect "foreign index link" 1 "Error in reading ../shared/players.idx" \
    "stelvix: ../shared/players.idx: $shared_link"
  unchanged_secret "foreign index link"
  [ ! -e "$work/game/rankings.json" ] || fail "foreign index link: the document was written"
  # The operator's own link in the shared folder still works: the file
  # behind it is replaced and the link kept.
  fresh
  printf 'old\r\n' >"$work/game/own.txt"
  ln -s ../game/own.txt "$work/shared/ranking.txt"
  run game.cfg
  expect "own link" 0 "" ""
  [ -L "$work/shared/ranking.txt" ] || fail "own link: the link was replaced"
  grep -q Vael "$work/game/own.txt" || fail "own link: the file behind it was not written"
  # The folder's owner's links count as the run's too (here root's folder).
  fresh
  mkdir -m 1777 "$work/game/drop"
  ln -s ../scores.lst "$work/game/drop/scores.lst"
  sed -i 's|^scores.lst\r$|drop/scores.lst\r|' "$work/game/game.cfg"
  run game.cfg
  expect "folder owner's link" 0 "" ""
}

locks() {
  # A planted link at the lock's name: nothing is created where it points.
  fresh
  config ranking.txt ranking.ans ../shared/players.idx >"$work/game/game.cfg"
  as_nobody ln -s ../private/created "$work/shared/players.idx.lock"
  run game.cfg
  expect "linked lock" 1 "Error opening ../shared/players.idx.lock." \
    "stelvix: ../shared/players.idx.lock: not a regular file"
  unchanged_secret "linked lock"
  [ ! -e "$work/shared/players.idx" ] || fail "linked lock: the index was written"
  # Another user's lock file, held: refused at once, not after 30 seconds.
  fresh
  config ranking.txt ranking.ans ../shared/players.idx >"$work/game/game.cfg"
  as_nobody touch "$work/shared/players.idx.lock"
  as_nobody flock "$work/shared/players.idx.lock" sleep 5 >/dev/null 2>&1 &
  local holder=$!
  sleep 0.2
  local began=$SECONDS
  run game.cfg
  kill "$holder" 2>/dev/null
  expect "foreign lock" 1 "Error opening ../shared/players.idx.lock." \
    "stelvix: ../shared/players.idx.lock: a file that belongs to another user in a shared folder"
  [ $((SECONDS - began)) -lt 10 ] || fail "foreign lock: the run waited"
  # A FIFO as the lock file: not a lock file, and no wait either.
  fresh
  config ranking.txt ranking.ans ../shared/players.idx >"$work/game/game.cfg"
  mkfifo "$work/shared/players.idx.lock"
  run game.cfg
  expect "FIFO lock" 1 "Error opening ../shared/players.idx.lock." \
    "stelvix: ../shared/players.idx.lock: not a regular file"
  # A new lock file is created 0600: whoever may open it may hold it. The
  # run's own lock file found wider is narrowed.
  fresh
  run game.cfg
  [ "$(stat -c %a "$work/game/players.idx.lock")" = 600 ] ||
    fail "new lock mode $(stat -c %a "$work/game/players.idx.lock")"
  chmod 0644 "$work/game/players.idx.lock"
  run game.cfg
  [ "$(stat -c %a "$work/game/players.idx.lock")" = 600 ] ||
    fail "wide lock mode $(stat -c %a "$work/game/players.idx.lock")"
}

modes() {
  # Another user's report with setuid and setgid bits, in the operator's
  # own folder: the new file gets a new file's mode, root's, no such bits.
  fresh
  config ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
  printf 'old\r\n' >"$work/game/ranking.txt"
  chown 65534:65534 "$work/game/ranking.txt"
  chmod 6777 "$work/game/ranking.txt"
  # The operator's own file keeps its 0777 bits, without setuid.
  printf 'old\r\n' >"$work/game/ranking.ans"
  chmod 4750 "$work/game/ranking.ans"
  run game.cfg
  expect "modes" 0 "" ""
  [ "$(stat -c '%a %u' "$work/game/ranking.txt")" = "644 0" ] ||
    fail "foreign file: mode and owner $(stat -c '%a %u' "$work/game/ranking.txt")"
  [ "$(stat -c %a "$work/game/ranking.ans")" = 750 ] ||
    fail "own file: mode $(stat -c %a "$work/game/ranking.ans")"
  # A FIFO with no reader at a report path fails at once.
  fresh
  mkfifo "$work/shared/ranking.ans"
  run game.cfg
  expect "FIFO without a reader" 1 "Error opening ../shared/ranking.ans." \
    "stelvix: ../shared/ranking.ans: No such device or address"
  [ ! -e "$work/game/players.idx" ] || fail "FIFO without a reader: the index was written"
}

commit() {
  # Another user's file among the targets in the shared folder: nothing
  # moves, not even the plain report before it.
  # A check run makes the same checks and says the same.
  fresh
  as_nobody sh -c "printf 'theirs\r\n' >'$work/shared/ranking.ans'"
  run game.cfg --check
  expect "foreign target, --check" 1 "Error writing ../shared/ranking.ans." \
    "$(printf '%s\n' "stelvix: no lock file players.idx.lock: checking without a lock" \
      "stelvix: ../shared/ranking.ans: a file that belongs to another user in a shared folder")"
  grep -q 'Check only' "$work/out" && fail "foreign target, --check: said that no file changed"
  [ ! -e "$work/game/players.idx" ] || fail "foreign target, --check: the index was written"
  [ ! -e "$work/game/players.idx.lock" ] || fail "foreign target, --check: a lock file was made"
  fresh
  as_nobody sh -c "printf 'theirs\r\n' >'$work/shared/ranking.ans'"
  run game.cfg
  expect "foreign target" 1 "Error writing ../shared/ranking.ans." \
    "stelvix: ../shared/ranking.ans: a file that belongs to another user in a shared folder"
  [ ! -e "$work/shared/ranking.txt" ] || fail "foreign target: the plain report was renamed into place"
  [ ! -e "$work/game/players.idx" ] || fail "foreign target: the index was renamed into place"
  [ "$(cat "$work/shared/ranking.ans")" = "$(printf 'theirs\r')" ] || fail "foreign target: their file changed"
  [ -z "$(find "$work/shared" "$work/game" -name '.stelvix-*')" ] || fail "foreign target: a temporary was left"
}

temporaries() {
  # Another user's leftovers stay.
  fresh
  as_nobody touch "$work/shared/.stelvix-00000000000000aa.tmp"
  run game.cfg
  expect "another user's stale temporary" 0 "" ""
  [ -e "$work/shared/.stelvix-00000000000000aa.tmp" ] || fail "another user's stale temporary was removed"
  # The run's own leftovers that no run holds are removed; --check removes
  # none and says that nothing changed.
  touch "$work/shared/.stelvix-00000000000000bb.tmp"
  run game.cfg --check
  expect "own stale temporary, --check" 0 "" ""
  [ -e "$work/shared/.stelvix-00000000000000bb.tmp" ] || fail "--check removed a stale temporary"
  run game.cfg
  [ ! -e "$work/shared/.stelvix-00000000000000bb.tmp" ] || fail "the run's own stale temporary stayed"
  # One that a live run holds (another PID namespace, say) stays.
  touch "$work/shared/.stelvix-00000000000000cc.tmp"
  flock "$work/shared/.stelvix-00000000000000cc.tmp" sleep 3 &
  local holder=$!
  sleep 0.2
  run game.cfg
  [ -e "$work/shared/.stelvix-00000000000000cc.tmp" ] || fail "a live run's temporary was removed"
  kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
  # Names planted for the next 3000 process numbers, old style, cost
  # nothing: the names are random.
  fresh
  (cd "$work/shared" && for n in $(seq $$ $(($$ + 3000))); do echo ".stelvix-$n-0.tmp"; done | xargs touch)
  chown 65534:65534 "$work"/shared/.stelvix-*
  run game.cfg
  expect "planted temporary names" 0 "" ""
  [ "$(find "$work/shared" -name '.stelvix-*' | wc -l)" = 3001 ] || fail "planted temporary names: a planted file went"
  grep -q Vael "$work/shared/ranking.txt" || fail "planted temporary names: no plain report"
}

# The folders on the way, as an attacker who owns one of them sets them up:
# a link planted there must never make root write or read another file.
# Each set-up function prepares the folders; the row gives the command
# line, the status, the console line before "Aborting..." and standard
# error (@W@ stands for the work folder).
unsafe="another user's link or folder on the way leads to a file of a different owner"
foreign_game() { # the game folder is the game's own account's
  config ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
  chown 65534:65534 "$work/game"
  as_nobody ln -s ../private/secret "$work/game/ranking.txt"
}
open_folder() { # a folder every user may write, without the sticky bit
  config ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
  chmod 0777 "$work/game"
  as_nobody ln -s ../private/secret "$work/game/ranking.txt"
}
sticky_subfolder() { # the attacker's folder inside a sticky one, a link to an existing file
  as_nobody mkdir "$work/shared/sub"
  as_nobody ln -s ../../private/secret "$work/shared/sub/ranking.txt"
  config ../shared/sub/ranking.txt ../shared/ranking.ans players.idx >"$work/game/game.cfg"
}
sticky_subfolder_missing() { # ... and to a file that is not there yet
  as_nobody mkdir "$work/shared/sub"
  as_nobody ln -s /proc/self/cwd/../private/planted "$work/shared/sub/ranking.txt"
  config ../shared/sub/ranking.txt ../shared/ranking.ans players.idx >"$work/game/game.cfg"
}
middle_link() { # a link in the middle of the path, in the attacker's folder
  as_nobody mkdir "$work/shared/sub"
  as_nobody ln -s ../../private "$work/shared/sub/away"
  config ../shared/sub/away/ranking.txt ../shared/ranking.ans players.idx >"$work/game/game.cfg"
}
overflow_sticky() { # a sticky folder of a user a namespace cannot show (65534), and its link
  mkdir -m 1777 "$work/shared2"
  chown 65534:65534 "$work/shared2"
  printf 'mine\r\n' >"$work/game/own.txt"
  as_nobody ln -s ../game/own.txt "$work/shared2/ranking.txt"
  config ../shared2/ranking.txt ../shared/ranking.ans players.idx >"$work/game/game.cfg"
}
other_game_own_file() { # another user's folder, and that user's link there to a file of the run's user
  config ../other/ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
  printf 'mine\r\n' >"$work/game/own.txt"
  mkdir "$work/other"
  chown 4242:4242 "$work/other"
  as_other ln -s ../game/own.txt "$work/other/ranking.txt"
}
second_name() { # in another user's folder, a second name of a file of the run's user
  config ../other/ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
  mkdir "$work/elsewhere" "$work/other"
  printf 'mine\r\n' >"$work/elsewhere/own.txt"
  ln "$work/elsewhere/own.txt" "$work/other/ranking.txt"
  chown 4242:4242 "$work/other"
}
absolute_link() { # another user's link in that user's folder, with an absolute target
  printf 'mine\r\n' >"$work/game/own.txt"
  as_other mkdir "$work/shared/sub"
  as_other ln -s "$work/game/own.txt" "$work/shared/sub/ranking.txt"
  config ../shared/sub/ranking.txt ../shared/ranking.ans players.idx >"$work/game/game.cfg"
}
climb_out() { # hole 1: the account's folder in the shared folder, a link that climbs out through its own subfolder
  as_owner mkdir "$work/shared/den" "$work/shared/den/sub"
  as_owner ln -s sub/../../../private/secret "$work/shared/den/ranking.txt"
  config ../shared/den/ranking.txt ../shared/ranking.ans players.idx >"$work/game/game.cfg"
}
climb_out_missing() { # ... to a file that is not there yet
  as_owner mkdir "$work/shared/den" "$work/shared/den/sub"
  as_owner ln -s sub/../../../private/planted "$work/shared/den/ranking.ans"
  config ../shared/ranking.txt ../shared/den/ranking.ans players.idx >"$work/game/game.cfg"
}
climb_out_read() { # ... read as the index, for a page that the account reads
  as_owner mkdir "$work/shared/den" "$work/shared/den/sub"
  as_owner ln -s sub/../../../private/secret "$work/shared/den/players.idx"
  config ../shared/ranking.txt ../shared/ranking.ans ../shared/den/players.idx >"$work/game/game.cfg"
}
link_then_own_file() { # a link into the account's subfolder, to root's own file there
  as_owner mkdir "$work/shared/den" "$work/shared/den/sub"
  printf "root's own\r\n" >"$work/shared/den/sub/root.txt"
  as_owner ln -s sub/root.txt "$work/shared/den/ranking.txt"
  config ../shared/den/ranking.txt ../shared/ranking.ans players.idx >"$work/game/game.cfg"
}
climb_up() { # a path that climbs out of the account's folder by itself, no link on the way
  as_owner mkdir "$work/shared/den"
  config ../shared/den/../../private/secret ../shared/ranking.ans players.idx >"$work/game/game.cfg"
}
owners_config() { # hole 2: the game's account owns the game folder and edits its configuration
  chown "$owner_ids" "$work/game" "$work/game/game.cfg" "$work/game/scores.lst"
}
owners_config_report() { # ... to name the secret as a report
  config "$work/private/secret" ranking.ans players.idx >"$work/game/game.cfg"
  owners_config
}
owners_config_listing() { # ... or as the listing, shown in the reports
  config ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
  sed -i "s|^scores.lst\r\$|$work/private/secret\r|" "$work/game/game.cfg"
  owners_config
}
owners_config_index() { # ... or as the index, beside which the lock is made
  config ranking.txt ranking.ans "$work/private/secret" >"$work/game/game.cfg"
  owners_config
}
# Every entry under the work folder, with its kind, size, mode, owner and
# bytes, but the run's console, its standard error and its lock files (a
# lock beside the secret is caught apart).
entries() {
  (cd "$work" && find . -mindepth 1 ! -name out ! -name err ! -name '*.lock' -printf '%p %y %s %m %U\n' | sort &&
    find . -type f ! -name out ! -name err ! -name '*.lock' -exec md5sum {} + | sort)
}
ways() {
  local rows
  rows=$(cat <<'EOF'
game folder of another user|foreign_game|game.cfg|1|Error opening ranking.txt.|stelvix: ranking.txt: cannot write in folder @W@/game: Permission denied
folder open to all|open_folder|game.cfg|1|Error opening players.idx.lock.|stelvix: players.idx.lock: a folder every user may write, without the sticky bit
attacker's subfolder, existing file|sticky_subfolder|game.cfg|1|Error opening ../shared/sub/ranking.txt.|stelvix: ../shared/sub/ranking.txt: @UNSAFE@ (../shared/sub/ranking.txt)
attacker's subfolder, missing file|sticky_subfolder_missing|game.cfg|1|Error opening ../shared/sub/ranking.txt.|stelvix: ../shared/sub/ranking.txt: @UNSAFE@ (../shared/sub/ranking.txt)
middle link|middle_link|game.cfg|1|Error opening ../shared/sub/away/ranking.txt.|stelvix: ../shared/sub/away/ranking.txt: @UNSAFE@ (../shared/sub/away)
overflow user's sticky folder|overflow_sticky|game.cfg|1|Error opening ../shared2/ranking.txt.|stelvix: ../shared2/ranking.txt: a link that belongs to another user in a shared folder
other user's link to the run's file|other_game_own_file|game.cfg|1|Error opening ../other/ranking.txt.|stelvix: ../other/ranking.txt: @UNSAFE@ (../other/ranking.txt)
second name in another user's folder|second_name|game.cfg|1|Error opening ../other/ranking.txt.|stelvix: ../other/ranking.txt: @UNSAFE@ (../other/ranking.txt)
other user's absolute link|absolute_link|game.cfg|1|Error opening ../shared/sub/ranking.txt.|stelvix: ../shared/sub/ranking.txt: @UNSAFE@ (../shared/sub/ranking.txt)
hole 1, a link climbing out through a subfolder|climb_out|game.cfg|1|Error opening ../shared/den/ranking.txt.|stelvix: ../shared/den/ranking.txt: @UNSAFE@ (../shared/den/ranking.txt)
hole 1, the same to a missing file|climb_out_missing|game.cfg|1|Error opening ../shared/den/ranking.ans.|stelvix: ../shared/den/ranking.ans: @UNSAFE@ (../shared/den/ranking.ans)
hole 1, the same read as the index|climb_out_read|game.cfg --html=../shared/den/page.html|1|Error in reading ../shared/den/players.idx|stelvix: ../shared/den/players.idx: @UNSAFE@ (../shared/den/players.idx)
the mark of a link holds past its own subfolder|link_then_own_file|game.cfg|1|Error opening ../shared/den/ranking.txt.|stelvix: ../shared/den/ranking.txt: @UNSAFE@ (../shared/den/ranking.txt)
a climb out of another user's folder|climb_up|game.cfg|1|Error opening ../shared/den/../../private/secret.|stelvix: ../shared/den/../../private/secret: @UNSAFE@ (../shared/den/..)
hole 2, the account's configuration names a report|owners_config_report|game.cfg|1|Error opening @W@/private/secret.|stelvix: @W@/private/secret: cannot write in folder @W@/private: Permission denied
hole 2, ... the listing|owners_config_listing|game.cfg|1|Cannot locate @W@/private/secret!|stelvix: @W@/private/secret: Permission denied
hole 2, ... the index|owners_config_index|game.cfg --html=page.html|1|Error in reading @W@/private/secret|stelvix: @W@/private/secret: Permission denied
EOF
)
  local name setup arguments want line errors
  while IFS='|' read -r name setup arguments want line errors; do
    fresh
    printf 'old\r\n' >"$work/game/players.idx.keep"
    "$setup"
    local before
    before=$(entries)
    # shellcheck disable=SC2086
    run $arguments
    errors=${errors//@UNSAFE@/$unsafe}
    expect "$name" "$want" "${line//@W@/$work}" "${errors//@W@/$work}"
    unchanged_secret "$name"
    [ ! -e "$work/private/planted" ] || fail "$name: a file was created through the link"
    [ ! -e "$work/game/players.idx" ] || fail "$name: the index was written"
    for own in "$work/game/own.txt" "$work/elsewhere/own.txt"; do
      [ ! -e "$own" ] || [ "$(cat "$own")" = "$(printf 'mine\r')" ] || fail "$name: the run's file was written"
    done
    [ "$(entries)" = "$before" ] || fail "$name: files changed: $(diff <(echo "$before") <(entries) | grep '^[<>]')"
    chmod 0755 "$work/game"; chown 0:0 "$work/game"
    rm -rf "$work/shared2" "$work/elsewhere" "$work/other"
  done <<<"$rows"
  # The operator's own links on the way (root's, in root's folder) work:
  # one, and two chained.
  local links
  for links in "data:real" "data:hop hop:real"; do
    fresh
    mkdir "$work/game/real"
    local link
    for link in $links; do ln -s "${link#*:}" "$work/game/${link%:*}"; done
    config ranking.txt ranking.ans data/players.idx >"$work/game/game.cfg"
    run game.cfg
    expect "own middle links $links" 0 "" ""
    grep -q Vael "$work/game/real/players.idx" || fail "own middle links $links: the index was not written"
  done
}

# Root works as the game's owner when the configuration file or its folder
# belongs to another user: the files it makes are that user's, and the
# kernel refuses what that user may not do. Root's own game runs as root.
owners() {
  local files="players.idx players.idx.lock ranking.txt ranking.ans page.html h.csv h.csv.lock"
  fresh
  config ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
  run game.cfg --html=page.html --history=h.csv
  expect "root's own game" 0 "" ""
  cp "$work/out" "$work/own.out"
  for file in $files; do
    [ "$(stat -c %u:%g "$work/game/$file")" = 0:0 ] || fail "root's own game: $file is $(stat -c %u:%g "$work/game/$file")"
  done
  # The same game, the account's: the same console, every file the account's.
  fresh
  config ranking.txt ranking.ans players.idx >"$work/game/game.cfg"
  chown -R "$owner_ids" "$work/game"
  run game.cfg --html=page.html --history=h.csv
  expect "the account's game" 0 "" ""
  cmp -s "$work/out" "$work/own.out" || fail "the account's game: the console differs from root's own run"
  for file in $files; do
    [ "$(stat -c %u:%g "$work/game/$file")" = "$owner_ids" ] ||
      fail "the account's game: $file is $(stat -c %u:%g "$work/game/$file")"
  done
  rm "$work/own.out"
  # Root's configuration in the account's folder: the folder's owner's game.
  fresh
  chown "$owner_ids" "$work/game"
  run game.cfg
  expect "root's configuration in the account's folder" 0 "" ""
  [ "$(stat -c %u "$work/game/players.idx")" = "${owner_ids%:*}" ] ||
    fail "root's configuration in the account's folder: the index is $(stat -c %u "$work/game/players.idx")'s"
  # An output that only root may write fails as it would for the account,
  # before anything changes.
  fresh
  chown -R "$owner_ids" "$work/game"
  mkdir -m 0755 "$work/web"
  run game.cfg --html=../web/page.html
  expect "root's folder as the account" 1 "Error opening ../web/page.html." \
    "stelvix: ../web/page.html: cannot write in folder $work/game/../web: Permission denied"
  [ -z "$(ls -A "$work/web")" ] || fail "root's folder as the account: $(ls -A "$work/web") was made"
  [ ! -e "$work/game/players.idx" ] || fail "root's folder as the account: the index was written"
  rm -r "$work/web"
  # The account's configuration in root's folder: the account's game, and
  # the account may not write there.
  fresh
  chown "$owner_ids" "$work/game/game.cfg"
  run game.cfg
  expect "the account's configuration in root's folder" 1 "Error writing players.idx." \
    "stelvix: players.idx: cannot write in folder $work/game: Permission denied"
  [ "$(ls -A "$work/game")" = "$(printf 'game.cfg\nscores.lst')" ] ||
    fail "the account's configuration in root's folder: $(ls -A "$work/game")"
  # An owner that the user database does not know: no guess at its groups.
  local unknown=4242
  while getent passwd "$unknown" >/dev/null; do unknown=$((unknown + 1)); done
  fresh
  chown -R "$unknown:$unknown" "$work/game"
  run game.cfg
  expect "an unknown owner" 1 "Cannot run as the owner of game.cfg." \
    "stelvix: game.cfg: its owner, uid $unknown, is not in the user database"
  [ "$(ls -A "$work/game")" = "$(printf 'game.cfg\nscores.lst')" ] || fail "an unknown owner: $(ls -A "$work/game")"
  # A file and a folder of two users: the run stops before anything changes.
  fresh
  chown "$owner_ids" "$work/game"
  chown "$unknown" "$work/game/game.cfg"
  run game.cfg
  expect "two owners" 1 "Cannot open game.cfg" "stelvix: game.cfg: $unsafe (game.cfg)"
  [ "$(ls -A "$work/game")" = "$(printf 'game.cfg\nscores.lst')" ] || fail "two owners: $(ls -A "$work/game")"
}

# FIFOs planted where the run reads: refused at once, never waited on.
fifos() {
  local shared_file="a file that belongs to another user in a shared folder"
  fresh
  config ranking.txt ranking.ans ../shared/players.idx >"$work/game/game.cfg"
  as_nobody mkfifo "$work/shared/players.idx"
  (cd "$work/game" && timeout 5 "$bin" game.cfg >"$work/out" 2>"$work/err" </dev/null); status=$?
  expect "FIFO index" 1 "Error in reading ../shared/players.idx" "stelvix: ../shared/players.idx: $shared_file"
  fresh
  sed -i 's|^scores.lst\r$|../shared/scores.lst\r|' "$work/game/game.cfg"
  as_nobody mkfifo "$work/shared/scores.lst"
  (cd "$work/game" && timeout 5 "$bin" game.cfg >"$work/out" 2>"$work/err" </dev/null); status=$?
  expect "FIFO listing" 1 "Cannot locate ../shared/scores.lst!" "stelvix: ../shared/scores.lst: $shared_file"
  fresh
  as_nobody mkfifo "$work/shared/history.csv"
  (cd "$work/game" && timeout 5 "$bin" game.cfg --history=../shared/history.csv >"$work/out" 2>"$work/err" </dev/null)
  status=$?
  expect "FIFO history" 1 "Error in reading ../shared/history.csv" "stelvix: ../shared/history.csv: $shared_file"
  # The operator's own FIFO is read as a listing, as before.
  fresh
  mv "$work/game/scores.lst" "$work/game/scores.real"
  mkfifo "$work/game/scores.lst"
  (cat "$work/game/scores.real" >"$work/game/scores.lst" &)
  (cd "$work/game" && timeout 5 "$bin" game.cfg >"$work/out" 2>"$work/err" </dev/null); status=$?
  expect "own FIFO listing" 0 "" ""
  grep -q Vael "$work/game/players.idx" || fail "own FIFO listing: not read"
}

# The lock: nobody else may hold it, and a lock file replaced while a run
# waited on it is taken again.
lock_holders() {
  fresh
  run game.cfg
  # Another user cannot open the run's lock file to hold it.
  if as_nobody flock -n "$work/game/players.idx.lock" true 2>/dev/null; then
    fail "read-only holder: another user could take the lock"
  fi
  # A run waits on the lock file; meanwhile it is removed and another run
  # (here a holder) takes a new one at the name: the waiting run takes the
  # new one too, after the other.
  flock "$work/game/players.idx.lock" sleep 1 &
  local first=$!
  sleep 0.2
  (cd "$work/game" && exec "$bin" game.cfg >"$work/out" 2>"$work/err" </dev/null) &
  local waiting=$!
  sleep 0.3
  rm "$work/game/players.idx.lock"
  touch "$work/game/players.idx.lock"
  flock "$work/game/players.idx.lock" sleep 3 &
  local second=$!
  local began=$SECONDS
  wait "$first"
  wait "$waiting"; status=$?
  [ $((SECONDS - began)) -ge 2 ] || fail "replaced lock: the run went on while another held the new lock"
  expect "replaced lock" 0 "" "stelvix: waiting up to 30 s for another run on players.idx"
  wait "$second"
}

# Text that reaches people: a player's control bytes on standard error
# become "?", and a history title's NUL, ESC and bytes that are not UTF-8
# never reach the page.
texts() {
  fresh
  {
    printf 'Evil\033]0;owned\007      \r\n1\r\n1\r\n'
    for i in $(seq 1 19); do printf 'Empire %-16s\r\n1\r\n1\r\n' "$i"; done
    printf -- '---\r\n'
  } >"$work/game/players.idx"
  run game.cfg
  [ "$status" = 1 ] || fail "ESC in a name: status $status"
  if grep -q $'\033' "$work/err" || grep -q $'\007' "$work/err"; then fail "ESC in a name reached standard error"; fi
  grep -q 'Evil?\]0;owned?' "$work/err" || fail "ESC in a name: standard error $(cat -v "$work/err")"
  fresh
  printf 'turn,title,id,name,alive,planets,production\r\n' >"$work/game/h.csv"
  printf '1,T\000urn \033[31m7 \377\376,1,Vael,1,9,400\r\n1,T\000urn \033[31m7 \377\376,2,Alpha,1,2,80\r\n' >>"$work/game/h.csv"
  run game.cfg --history=h.csv --html=page.html
  [ "$status" = 0 ] || fail "history title: status $status: $(cat "$work/err")"
  if grep -q $'\033' "$work/game/page.html"; then fail "history title: ESC reached the page"; fi
  [ "$(tr -cd '\000' <"$work/game/page.html" | wc -c)" = 0 ] || fail "history title: NUL reached the page"
  iconv -f UTF-8 -t UTF-8 "$work/game/page.html" >/dev/null 2>&1 || fail "history title: the page is not valid UTF-8"
}

# A path longer than a text holds (255 bytes) stops the run at its step,
# before anything changes, instead of naming a file at the cut.
long_paths() {
  local long too_long
  long=$(printf 'p%.0s' $(seq 1 251)).txt
  too_long=${long}x
  fresh
  printf 'old\r\n' >"$work/game/ranking.txt"
  run game.cfg "--html=$too_long"
  # The console and standard error can only show the path as a text holds it.
  [ "$status" = 1 ] || fail "256-byte option path: status $status"
  tail -n 2 "$work/out" | cmp -s - <(printf 'Error opening %s.\r\nAborting...\r\n' "$long") ||
    fail "256-byte option path: console ends $(tail -n 2 "$work/out" | tr -d '\r' | tr '\n' '|')"
  case $(cat "$work/err") in
    "stelvix: ppp"*"…"*"ppp.txt: File name too long") ;;
    *) fail "256-byte option path: standard error $(cat "$work/err")" ;;
  esac
  [ ! -e "$work/game/$long" ] || fail "256-byte option path: the cut path was written"
  [ ! -e "$work/game/players.idx" ] || fail "256-byte option path: the index was written"
  fresh
  config "$too_long" ranking.ans players.idx >"$work/game/game.cfg"
  run game.cfg
  [ "$status" = 1 ] || fail "256-byte configuration path: status $status"
  tail -n 2 "$work/out" | cmp -s - <(printf 'Error opening %s.\r\nAborting...\r\n' "$long") ||
    fail "256-byte configuration path: console ends $(tail -n 2 "$work/out" | tr -d '\r' | tr '\n' '|')"
  grep -q 'File name too long$' "$work/err" || fail "256-byte configuration path: standard error $(cat "$work/err")"
  [ ! -e "$work/game/$long" ] || fail "256-byte configuration path: the cut path was written"
  # A configuration file named on the command line the same way: the
  # configuration at the cut name is never read.
  fresh
  cp "$work/game/game.cfg" "$work/game/$long"
  run "$too_long"
  [ "$status" = 1 ] || fail "256-byte configuration name: status $status"
  tail -n 2 "$work/out" | cmp -s - <(printf 'Cannot open %s\r\nAborting...\r\n' "$long") ||
    fail "256-byte configuration name: console ends $(tail -n 2 "$work/out" | tr -d '\r' | tr '\n' '|')"
  grep -q 'File name too long$' "$work/err" || fail "256-byte configuration name: standard error $(cat "$work/err")"
  [ ! -e "$work/game/players.idx.lock" ] && [ ! -e "$work/shared/ranking.txt" ] ||
    fail "256-byte configuration name: the configuration at the cut name was read"
  # A path of 255 bytes is whole: the page is written there.
  fresh
  run game.cfg "--html=$long"
  expect "255-byte option path" 0 "" ""
  grep -qs '<html' "$work/game/$long" || fail "255-byte option path: no page at the path"
}

# The holes below need an attacker whose own folder may lead to their own
# files, which the overflow user (nobody) never may: a user id that no
# account or group of this machine has.
attacker=4711
while getent passwd "$attacker" >/dev/null || getent group "$attacker" >/dev/null; do
  attacker=$((attacker + 1))
done
as_attacker() { setpriv --reuid="$attacker" --regid="$attacker" --clear-groups "$@"; }
# The attacker's own folder, where the operator keeps the index (or the
# site); the configuration, the listing and the history stay in root's.
attacker_folder() {
  rm -rf "$work/drop"
  mkdir -m 0755 "$work/drop"
  chown "$attacker:$attacker" "$work/drop"
}
only_files() { # case, folder, the names it may hold (sorted, one blank between)
  local names
  names=$(find "$2" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
  [ "$names" = "$3" ] || fail "$1: $2 holds $names"
}

# The undo record is believed only when it is the run's user's (root's):
# a record the attacker wrote in the index's folder, the files'
# fingerprints as they are and their own bytes as the rows the last run
# replaced, puts nothing over root's history.
undo_record() {
  fresh; attacker_folder
  config ranking.txt ranking.ans ../drop/players.idx >"$work/game/game.cfg"
  run game.cfg --history=history.csv
  expect "undo record's run" 0 "" ""
  cp "$work/game/history.csv" "$work/history.before"
  cp "$work/drop/players.idx" "$work/index.before"
  local rows='8,Turn 8,1,Owned,1,999,999999\r\n'
  local length
  length=$(printf '%b' "$rows" | wc -c)
  {
    head -n 2 "$work/drop/players.idx.undo"
    sed -n 3p "$work/drop/players.idx.undo" | sed "s/ [0-9]*\r\$/ $length\r/"
    printf -- '---\r\n'
    printf '%b' "$rows"
  } >"$work/forged"
  as_attacker sh -c "rm '$work/drop/players.idx.undo' && cat >'$work/drop/players.idx.undo'" <"$work/forged"
  run game.cfg --history=history.csv --undo
  expect "another user's undo record" 1 "Cannot undo ../drop/players.idx.undo." \
    "stelvix: ../drop/players.idx.undo: a file that belongs to another user"
  cmp -s "$work/game/history.csv" "$work/history.before" || fail "another user's undo record: the history changed"
  cmp -s "$work/drop/players.idx" "$work/index.before" || fail "another user's undo record: the index changed"
  unchanged_secret "another user's undo record"
  only_files "another user's undo record" "$work/drop" "players.idx players.idx.lock players.idx.undo"
  only_files "another user's undo record" "$work/game" \
    "game.cfg history.csv history.csv.lock ranking.ans ranking.txt scores.lst"
}

# The undo record holds the old index: it gets the index's permission
# bits and never wider, and goes into no FIFO, device or other user's
# file at its name.
undo_fifo() { # another user's FIFO, a reader at it
  run game.cfg
  as_attacker sh -c "rm '$work/drop/players.idx.undo' && mkfifo '$work/drop/players.idx.undo'"
  as_attacker timeout 10 cat "$work/drop/players.idx.undo" >"$work/leak" 2>/dev/null &
  reader=$!
}
undo_theirs() { # another user's file
  run game.cfg
  as_attacker sh -c "rm '$work/drop/players.idx.undo' && printf 'theirs\r\n' >'$work/drop/players.idx.undo'"
}
undo_shared() { # another user's file in a shared folder
  config ranking.txt ranking.ans ../shared/players.idx >"$work/game/game.cfg"
  as_attacker sh -c "printf 'theirs\r\n' >'$work/shared/players.idx.undo'"
}
undo_modes() {
  fresh
  run game.cfg
  chmod 0600 "$work/game/players.idx"
  run game.cfg
  expect "private index" 0 "" ""
  [ "$(stat -c %a "$work/game/players.idx.undo")" = 600 ] ||
    fail "private index: the undo record's mode is $(stat -c %a "$work/game/players.idx.undo")"
  if as_attacker cat "$work/game/players.idx.undo" >/dev/null 2>&1; then
    fail "private index: another user read the undo record"
  fi
  # Never wider than the record's own bits either.
  chmod 0640 "$work/game/players.idx"
  chmod 0604 "$work/game/players.idx.undo"
  run game.cfg
  [ "$(stat -c %a "$work/game/players.idx.undo")" = 600 ] ||
    fail "narrow record: the undo record's mode is $(stat -c %a "$work/game/players.idx.undo")"
  local rows
  rows=$(cat <<'EOF'
another user's FIFO, read|undo_fifo|1|Error writing ../drop/players.idx.undo.|stelvix: ../drop/players.idx.undo: not a regular file
another user's file|undo_theirs|1|Error writing ../drop/players.idx.undo.|stelvix: ../drop/players.idx.undo: a file that belongs to another user
another user's file, shared folder|undo_shared|1|Error writing ../shared/players.idx.undo.|stelvix: ../shared/players.idx.undo: a file that belongs to another user in a shared folder
EOF
)
  local name setup want line errors index
  while IFS='|' read -r name setup want line errors; do
    fresh; attacker_folder
    config ranking.txt ranking.ans ../drop/players.idx >"$work/game/game.cfg"
    : >"$work/leak"
    reader=
    "$setup"
    index=$(sed -n 5p "$work/game/game.cfg" | tr -d '\r')
    cp "$work/game/$index" "$work/index.before" 2>/dev/null || rm -f "$work/index.before"
    run game.cfg
    if [ -n "$reader" ]; then kill "$reader" 2>/dev/null; wait "$reader" 2>/dev/null; fi
    expect "$name" "$want" "$line" "$errors"
    [ ! -s "$work/leak" ] || fail "$name: the record reached the other user"
    if [ -e "$work/index.before" ]; then
      cmp -s "$work/game/$index" "$work/index.before" || fail "$name: the index changed"
    else
      [ ! -e "$work/game/$index" ] || fail "$name: the index was written"
    fi
    unchanged_secret "$name"
    [ -z "$(find "$work/drop" "$work/shared" "$work/game" -name '.stelvix-*')" ] || fail "$name: a temporary was left"
  done <<<"$rows"
}

# An index larger than 64 KB stops the run by its size alone: one of the
# attacker's that holds an empire and then 512 MiB of holes (8 blocks of
# theirs) costs root no disk and no reading.
large_index() {
  fresh; attacker_folder
  config ranking.txt ranking.ans ../drop/players.idx >"$work/game/game.cfg"
  as_attacker sh -c "printf 'Vael\r\n480\r\n9\r\n---\r\n' >'$work/drop/players.idx' && truncate -s 512M '$work/drop/players.idx'"
  run game.cfg
  expect "sparse index" 1 "Error in reading ../drop/players.idx" \
    "stelvix: ../drop/players.idx: 536870912 bytes, larger than an index can be (64 KB; twenty empires need under 2 KB)"
  [ "$(du -sk "$work/drop" | cut -f1)" -lt 1024 ] || fail "sparse index: $(du -sh "$work/drop" | cut -f1) in the folder"
  only_files "sparse index" "$work/drop" "players.idx players.idx.lock"
  only_files "sparse index" "$work/game" "game.cfg scores.lst"
  unchanged_secret "sparse index"
}

# Turn pages planted in the site's folder (the attacker's): more than a
# site holds (5000) stop the run before anything changes, never past the
# list of them; at the bound the run goes on. The history has turns 6 and
# 7, the listing turn 8. The test build is sanitized.
site_pages() {
  local rows
  rows=$(cat <<'EOF'
5298 planted pages|100|5397|1
4998 planted pages and the history's three|100|5097|1
4997 planted pages and the history's three|100|5096|0
EOF
)
  local name first last want
  while IFS='|' read -r name first last want; do
    fresh; attacker_folder
    as_attacker sh -c "mkdir '$work/drop/site' && cd '$work/drop/site' && seq -f 'turn-%g.html' $first $last | xargs touch"
    {
      printf 'turn,title,id,name,alive,planets,production\r\n'
      printf '1,Turn 6,1,Vael,1,8,400\r\n1,Turn 6,2,Alpha,1,2,80\r\n2,Turn 7,1,Vael,1,9,450\r\n2,Turn 7,2,Alpha,1,3,85\r\n'
    } >"$work/game/history.csv"
    cp "$work/game/history.csv" "$work/history.before"
    run game.cfg --history=history.csv --site=../drop/site
    if [ "$want" = 0 ]; then
      expect "$name" 0 "" ""
      if [ ! -s "$work/drop/site/turn-8.html" ] || [ ! -s "$work/drop/site/index.html" ]; then
        fail "$name: the site was not written"
      fi
      [ "$(grep -o 'href="turn-[0-9]*\.html"' "$work/drop/site/turns.html" | sort -u | wc -l)" = 5000 ] ||
        fail "$name: turns.html does not list the 5000 pages"
    else
      expect "$name" 1 "Too many turn pages in ../drop/site" \
        "stelvix: ../drop/site: more turn pages (turn-N.html) than a site holds (5000)"
      cmp -s "$work/game/history.csv" "$work/history.before" || fail "$name: the history changed"
      [ ! -e "$work/game/players.idx" ] || fail "$name: the index was written"
      [ "$(find "$work/drop/site" -mindepth 1 ! -name 'turn-*' ! -name .stelvix-site.lock | wc -l)" = 0 ] ||
        fail "$name: files besides the pages and the site's lock were left"
      [ "$(find "$work/drop/site" -name 'turn-*' -size +0 | wc -l)" = 0 ] || fail "$name: a page was written"
    fi
    unchanged_secret "$name"
    only_files "$name" "$work/drop" "site"
  done <<<"$rows"
}

# A lock file removed while the run holds it: the run, held on its
# listing (a FIFO of root's whose writer waits), finds at the commit that
# the attacker removed the lock file in their folder and made a new one,
# as a second run would, and stops with no file changed.
lock_lost() {
  fresh; attacker_folder
  config ranking.txt ranking.ans ../drop/players.idx >"$work/game/game.cfg"
  run game.cfg
  expect "lock's first run" 0 "" ""
  cp "$work/drop/players.idx" "$work/index.before"
  cp "$work/game/ranking.txt" "$work/plain.before"
  mv "$work/game/scores.lst" "$work/scores.real"
  mkfifo "$work/game/scores.lst"
  rm -f "$work/connected" "$work/go"
  (
    exec 3>"$work/game/scores.lst"
    touch "$work/connected"
    for _ in $(seq 1 200); do [ -e "$work/go" ] && break; sleep 0.05; done
    cat "$work/scores.real" >&3
  ) &
  local writer=$!
  (cd "$work/game" && exec timeout 20 "$bin" game.cfg >"$work/out" 2>"$work/err" </dev/null) &
  local waiting=$!
  for _ in $(seq 1 200); do [ -e "$work/connected" ] && break; sleep 0.05; done
  [ -e "$work/connected" ] || fail "lock lost: the run never opened its listing"
  as_attacker sh -c "rm '$work/drop/players.idx.lock' && touch '$work/drop/players.idx.lock'"
  touch "$work/go"
  wait "$waiting"; status=$?
  # A run that never opened its listing leaves the writer waiting to open.
  kill "$writer" 2>/dev/null; wait "$writer" 2>/dev/null
  expect "lock lost" 1 "Lost the lock on ../drop/players.idx.lock." \
    "stelvix: the lock on ../drop/players.idx.lock was removed while this run held it"
  cmp -s "$work/drop/players.idx" "$work/index.before" || fail "lock lost: the index changed"
  cmp -s "$work/game/ranking.txt" "$work/plain.before" || fail "lock lost: the plain report changed"
  unchanged_secret "lock lost"
  only_files "lock lost" "$work/drop" "players.idx players.idx.lock players.idx.undo"
  [ -z "$(find "$work/game" -name '.stelvix-*')" ] || fail "lock lost: a temporary was left"
}

case $part in
  links) links ;;
  locks) locks ;;
  modes) modes ;;
  commit) commit ;;
  temporaries) temporaries ;;
  ways) ways ;;
  owners) owners ;;
  fifos) fifos ;;
  lock-holders) lock_holders ;;
  texts) texts ;;
  long-paths) long_paths ;;
  undo-record) undo_record ;;
  undo-modes) undo_modes ;;
  large-index) large_index ;;
  site-pages) site_pages ;;
  lock-lost) lock_lost ;;
  *) echo "unknown part $part"; exit 2 ;;
esac
exit $failed
