#!/usr/bin/env bash
# The real binary under the conditions a cron job meets: overlapping runs,
# signals, kills at random moments, a lock held by another run, and a
# folder it may write but not read.
#   transaction_test.sh STELVIX_BINARY overlap|history|signals|kill|undo-kill|site|site-undo|lock|folder
# STELVIX_RUNNER, when set, runs the program (wine for the Windows build);
# STELVIX_PAIRS sets how many overlapping pairs to try (200).
set -u
bin=$1
part=$2
runner=${STELVIX_RUNNER:-}
pairs=${STELVIX_PAIRS:-200}
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Two listings of one game: each adds an empire of its own, so a run that
# loses the other's index shows at once.
listing_in() { # row format, title, then rows "name id planets production"
  local format=$1 title=$2; shift 2
  printf '\r\n\r\n\r\n\r\n%s\r\n\r\n\r\n\r\n\r\n\r\n\r\n' "$title"
  local row
  for row in "$@"; do
    set -- $row
    printf "$format" "$1" "$2" "$3" "$4"
  done
  printf -- '---\r\n'
}
listing() { listing_in '%-23s  %2s      %3s                 %8s\r\n' "$@"; }
config() { # listing, plain report, ANSI report
  printf 'Cron Sysop\r\n%s\r\n%s\r\n%s\r\nplayers.idx\r\n' "$1" "$2" "$3"
  printf '15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n'
}
mkdir start
listing "Turn 8" "Vael 1 10 500" "Alpha 2 3 90" >start/a.lst
listing "Turn 8" "Vael 1 11 520" "Beta 3 4 80" >start/b.lst
config a.lst ranking.txt ranking.ans >start/a.cfg
config b.lst ranking.txt ranking.ans >start/b.cfg
printf 'Vael                   \r\n480\r\n9\r\n---\r\n' >start/players.idx
printf 'old plain\r\n' >start/ranking.txt
printf 'old ansi\r\n' >start/ranking.ans

fresh() { # folder: a copy of the starting files
  rm -rf "$1"; cp -a start "$1"
}
files() { # folder: the three outputs, for comparing
  cat "$1/players.idx" "$1/ranking.txt" "$1/ranking.ans" 2>/dev/null | md5sum
}
temporaries() { # folder: how many temporary files it holds (a site's lock, its record of times and its undo set stay)
  local record letter listed kept others
  record=$(find "$1" -name .stelvix-undo | head -1)
  letter=$( [ -n "$record" ] && sed -n 's/^kept \([ab]\)$/\1/p' "$record")
  listed=$( [ -n "$letter" ] && grep -c '^[0-4] [0-9]' "$record" || echo 0)
  kept=$(find "$1" -name ".stelvix-kept-${letter:-none}-*" | wc -l)
  others=$(find "$1" -name '.stelvix-*' ! -name .stelvix-site.lock ! -name .stelvix-times ! -name .stelvix-undo \
    ! -name ".stelvix-kept-${letter:-none}-*" | wc -l)
  echo $((others + (kept > listed ? kept - listed : 0)))
}

# The pairs of one lane, in its own folder: "bad" for each pair that was not
# one run after the other, and a FAIL line for a pair that left a temporary.
overlap_lane() { # lane, pairs
  local lane=$1 i tries result
  for i in $(seq 1 "$2"); do
    # A run that printed nothing, not even its banner, never started (Wine
    # can fail to start a process when two start at once on a busy
    # machine): that pair is tried again, twice at most.
    for tries in 1 2 3; do
      fresh "run-$lane"
      (cd "run-$lane" && $runner "$bin" a.cfg >"$work/a-$lane.out" &
       cd "run-$lane" && $runner "$bin" b.cfg >"$work/b-$lane.out" & wait)
      [ -s "$work/a-$lane.out" ] && [ -s "$work/b-$lane.out" ] && break
      echo "try $lane.$i: a run did not start (attempt $tries)"
    done
    result=$(files "run-$lane")
    if [ "$result" != "$ab" ] && [ "$result" != "$ba" ]; then
      echo bad
    fi
    [ "$(temporaries "run-$lane")" = 0 ] || echo "FAIL: try $lane.$i left a temporary file"
  done
}

overlap() {
  fresh ab; (cd ab && $runner "$bin" a.cfg && $runner "$bin" b.cfg) >/dev/null
  fresh ba; (cd ba && $runner "$bin" b.cfg && $runner "$bin" a.cfg) >/dev/null
  local lane lanes=4 bad
  ab=$(files ab); ba=$(files ba)
  [ "$ab" != "$ba" ] || fail "the two orders should differ"
  # Four lanes side by side, each pair in a folder of its own; one lane
  # under an emulator, where two runs starting at once are trouble enough.
  [ -z "$runner" ] || lanes=1
  for lane in $(seq 1 "$lanes"); do
    overlap_lane "$lane" $(((pairs + lanes - lane) / lanes)) >"$work/lane-$lane.log" &
  done
  wait
  bad=$(cat "$work"/lane-*.log | grep -c '^bad$')
  grep -hv '^bad$' "$work"/lane-*.log
  ! grep -q '^FAIL' "$work"/lane-*.log || failed=1
  [ "$bad" = 0 ] || fail "$bad of $pairs overlapping pairs were not one run after the other"
}

# A run whose ANSI report is a named pipe that a reader holds open with a
# 4 KiB buffer, reading nothing, blocks when it writes the report out, with
# the index, its undo record and the plain report written to temporaries:
# a signal then finds them there.
blocked_run() { # folder
  mkfifo "$1/pipe.ans"
  rm -f "$work/reader-ready"
  python3 -c '
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
fcntl.fcntl(fd, 1031, 4096)  # F_SETPIPE_SZ
open(sys.argv[2], "w").close()
time.sleep(60)' "$1/pipe.ans" "$work/reader-ready" &
  reader=$!
  while [ ! -e "$work/reader-ready" ]; do sleep 0.01; done
  config a.lst ranking.txt pipe.ans >"$1/pipe.cfg"
  # IGNORE_HUP=1: started with SIGHUP ignored, as nohup starts it.
  (cd "$1" && { [ -z "${IGNORE_HUP:-}" ] || trap '' HUP; } && exec $runner "$bin" pipe.cfg >/dev/null 2>&1) &
  blocked=$!
  local tries=0
  while [ "$(temporaries "$1")" -lt 3 ] && [ $tries -lt 500 ]; do
    sleep 0.01; tries=$((tries + 1))
  done
  [ "$(temporaries "$1")" = 3 ] || fail "the blocked run made no temporaries"
}

signals() {
  set -m # background jobs keep SIGINT, as under cron or a terminal
  local signal number status start_files
  start_files=$(files start)
  for signal in TERM INT HUP; do
    fresh sig
    blocked_run sig
    kill -s "$signal" "$blocked"
    wait "$blocked"; status=$?
    kill "$reader"; wait "$reader" 2>/dev/null
    number=$(kill -l "$signal")
    [ "$status" = $((128 + number)) ] || fail "SIG$signal: status $status, not $((128 + number))"
    [ "$(temporaries sig)" = 0 ] || fail "SIG$signal left a temporary file"
    rm sig/pipe.ans sig/pipe.cfg sig/players.idx.lock sig/players.idx.undo 2>/dev/null
    [ "$(files sig)" = "$start_files" ] || fail "SIG$signal changed a file"
  done
  # A signal the caller ignores (nohup) stays ignored: SIGHUP leaves the run
  # blocked with its temporaries, and SIGTERM still ends it as above.
  fresh sig
  IGNORE_HUP=1 blocked_run sig
  kill -s HUP "$blocked"
  sleep 0.3
  kill -0 "$blocked" 2>/dev/null || fail "SIGHUP ended a run that ignores it"
  [ "$(temporaries sig)" = 3 ] || fail "SIGHUP removed the temporaries of a run that ignores it"
  kill -s TERM "$blocked"
  wait "$blocked"; status=$?
  kill "$reader"; wait "$reader" 2>/dev/null
  [ "$status" = $((128 + $(kill -l TERM))) ] || fail "SIGTERM after an ignored SIGHUP: status $status"
  [ "$(temporaries sig)" = 0 ] || fail "SIGTERM after an ignored SIGHUP left a temporary file"
}

kill_at_random() {
  fresh new; (cd new && $runner "$bin" a.cfg >/dev/null)
  local old_sums new_sums i name delay
  for i in $(seq 1 150); do
    fresh k
    delay=$(printf '0.%03d' $((RANDOM % 12)))
    (cd k && exec $runner "$bin" a.cfg >/dev/null 2>&1) &
    sleep "$delay"; kill -KILL $! 2>/dev/null; wait $! 2>/dev/null
    for name in players.idx ranking.txt ranking.ans; do
      if ! cmp -s "k/$name" "start/$name" && ! cmp -s "k/$name" "new/$name"; then
        fail "try $i: $name is neither the old file nor the new one"
      fi
    done
    (cd k && $runner "$bin" a.cfg >/dev/null) || fail "try $i: the next run failed"
    [ "$(temporaries k)" = 0 ] || fail "try $i: the next run left what the killed one had"
  done
  # Killed for certain while its temporaries exist: the next run removes them.
  fresh k
  blocked_run k
  kill -KILL "$blocked"; wait "$blocked" 2>/dev/null
  kill "$reader"; wait "$reader" 2>/dev/null
  [ "$(temporaries k)" = 3 ] || fail "SIGKILL should leave the temporaries"
  (cd k && $runner "$bin" a.cfg >/dev/null) || fail "the run after SIGKILL failed"
  [ "$(temporaries k)" = 0 ] || fail "the run after SIGKILL left the temporaries"
}

undo_killed_at_random() {
  local i delay
  # --undo killed at random: the index is the run's or the one before it,
  # whole, and the next --undo finishes it or finds it done.
  fresh undone; (cd undone && $runner "$bin" a.cfg >/dev/null)
  for i in $(seq 1 60); do
    rm -rf k; cp -a undone k
    delay=$(printf '0.%03d' $((RANDOM % 12)))
    (cd k && exec $runner "$bin" a.cfg --undo >/dev/null 2>&1) &
    sleep "$delay"; kill -KILL $! 2>/dev/null; wait $! 2>/dev/null
    if ! cmp -s k/players.idx undone/players.idx && ! cmp -s k/players.idx start/players.idx; then
      fail "undo try $i: the index is neither the run's nor the one before it"
    fi
    (cd k && $runner "$bin" a.cfg --undo >/dev/null 2>&1)
    cmp -s k/players.idx start/players.idx || fail "undo try $i: the next --undo did not put the index back"
    # One that finds nothing to undo stops before it writes, so the next
    # run that writes removes what the killed one left.
    (cd k && $runner "$bin" a.cfg >/dev/null) || fail "undo try $i: the run after the undo failed"
    [ "$(temporaries k)" = 0 ] || fail "undo try $i: the run after the undo left what the killed one had"
  done
  # The spent undo record goes into place after the index it put back, so
  # no kill between leaves the run's index with the old one gone.
  if [ -z "$runner" ]; then
    rm -rf k; cp -a undone k
    (cd k && strace -f -qq -e trace=rename,renameat,renameat2 -o ../undo.log "$bin" a.cfg --undo >/dev/null) ||
      fail "the traced --undo failed"
    local order
    order=$(grep -oE '"players\.idx(\.undo)?"[,)]' undo.log | tr -d '",)' | tr '\n' ' ')
    [ "$order" = "players.idx players.idx.undo " ] || fail "--undo renames in the order $order"
  fi
}

# A site killed at random moments of an ordinary run, of a site that has its
# pages: every link of every page names a file of the site, and the next run
# leaves no temporary.
# The links of a site that name no file: of the folder as it is, or (with a
# trace of the run's renames and the folder before it) of the folder as it
# was after each rename of the run's commit. One checker serves every site
# of the part: it reads a line for each (the site's folder, or the three
# words, between tabs) and answers with the links that name no file, then
# "end"; a page it has read is not parsed again.
start_link_checker() {
  cat >"$work/site_links.py" <<'PY'
import hashlib, html.parser, json, pathlib, re, sys
class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.hrefs = []
    def handle_starttag(self, tag, attrs):
        self.hrefs += [value for name, value in attrs if name == "href"]
parsed = {}
def hrefs(name, path):
    data = path.read_bytes()
    key = (name.endswith(".json"), hashlib.sha256(data).digest())
    if key not in parsed:
        text = data.decode("utf-8")
        if name.endswith(".json"):
            feed = json.loads(text)
            parsed[key] = [item["url"] for item in feed["items"]] + [feed["home_page_url"]]
        else:
            parser = Links()
            parser.feed(text)
            parsed[key] = parser.hrefs
    return parsed[key]
def broken(files):
    """files: name -> path of its bytes; the links that name no file."""
    return [f"{name} links {href}" for name, path in sorted(files.items())
            if name.endswith((".html", ".atom", ".json"))
            for href in hrefs(name, path)
            if href.partition("#")[0] and href.partition("#")[0] not in files]
def listing(folder):
    return {path.name: path for path in folder.iterdir() if not path.name.startswith(".")}
def check(site, old=None, trace=None):
    if old is None:
        return broken(listing(pathlib.Path(site)))
    lines = []
    old, new = listing(pathlib.Path(old)), listing(pathlib.Path(site))
    # Each rename into a file of the site puts the new one there; one of a
    # file of the site to a temporary (no swap) takes it away, as --undo does.
    steps = []
    for m in re.finditer(r'rename\w*\(.*"([^"/]*)", .*"([^"/]*)"(?:, (\w+))?\) = 0', open(trace).read()):
        source, target, flags = m.groups()
        if target in new:
            steps.append((target, True))
        elif source in old and target.startswith(".") and flags != "RENAME_EXCHANGE":
            steps.append((source, False))
    renamed = [name for name, put in steps if put]
    changed = sorted(name for name in new if name not in old or old[name].read_bytes() != new[name].read_bytes())
    if not set(changed) <= set(renamed):
        lines.append(f"the trace renames {sorted(set(renamed))}, the run changed {changed}")
    files = dict(old)
    for count in range(len(steps) + 1):
        if count > 0:
            name, put = steps[count - 1]
            if put:
                files[name] = new[name]
            else:
                files.pop(name, None)
        for line in broken(files):
            step = f"{'in' if steps[count - 1][1] else 'out'} {steps[count - 1][0]}" if count else "none"
            lines.append(f"after {count} of {len(steps)} renames ({step}): {line}")
    return lines
for request in sys.stdin:
    try:
        lines = check(*request.rstrip("\n").split("\t"))
    except Exception as error:
        lines = [f"the link check of {request.strip()} failed: {error!r}"]
    print("".join(line + "\n" for line in lines) + "end", flush=True)
PY
  coproc checker { exec python3 "$work/site_links.py"; }
}
site_links() { # site folder [old site folder, trace of the renames]
  local IFS=$'\t' line to=${checker[1]:-} from=${checker[0]:-}
  if [ -n "$to" ] && printf '%s\n' "$*" >&"$to"; then
    while IFS= read -r line <&"$from"; do
      [ "$line" != end ] || return 0
      printf '%s\n' "$line"
    done
  fi
  echo "the link checker stopped"
}
# A listing with its IDs in their columns, so that the site has empires' pages.
site_listing() { listing_in '%-23s %2s     %3s               %8s\r\n' "$@"; }
# A game of 24 turns with its site, and the listing of its turn 25.
site_game() { # folder
  local turn game=$1
  mkdir -p "$game/site"
  config a.lst ranking.txt ranking.ans >"$game/a.cfg"
  for turn in $(seq 1 24); do
    site_listing "Long Watch, turn $turn" "Vael 1 $((10 + turn % 7)) $((500 + 9 * turn))" \
      "Alpha 2 $((3 + turn % 5)) 90" "Beta 3 $((4 + turn % 3)) $((80 + turn))" >"$game/a.lst"
    (cd "$game" && $runner "$bin" a.cfg --history=history.csv --site=site >/dev/null) || fail "turn $turn failed"
  done
  site_listing "Long Watch, turn 25" "Vael 1 15 800" "Alpha 2 2 90" "Beta 3 9 70" "Gamma 4 1 10" >"$game/a.lst"
}
site_kill() {
  local i delay broken game=site-game
  start_link_checker
  site_game "$game"
  ls "$game/site/empire-3.html" >/dev/null || fail "the site has no empires' pages"
  broken=$(site_links "$game/site")
  [ -z "$broken" ] || fail "the site before the kills: $broken"
  for i in $(seq 1 80); do
    rm -rf k; cp -a "$game" k
    delay=$(printf '0.%03d' $((RANDOM % 60)))
    (cd k && exec $runner "$bin" a.cfg --history=history.csv --site=site >/dev/null 2>&1) &
    sleep "$delay"; kill -KILL $! 2>/dev/null; wait $! 2>/dev/null
    broken=$(site_links k/site)
    [ -z "$broken" ] || fail "site try $i (after ${delay}s): $broken"
    (cd k && $runner "$bin" a.cfg --history=history.csv --site=site >/dev/null) || fail "site try $i: the next run failed"
    [ "$(temporaries k)" = 0 ] || fail "site try $i: the next run left what the killed one had"
    [ -f k/site/turn-25.html ] || fail "site try $i: the next run wrote no page of turn 25"
  done
  # A kill may fall between any two renames of the commit: the renames in
  # the order the run makes them, each prefix of them applied to the old
  # site. (Under Wine the calls are not the program's own.)
  if [ -z "$runner" ]; then
    rm -rf k; cp -a "$game" k
    (cd k && strace -f -qq -e trace=rename,renameat,renameat2 -o ../renames.log \
      "$bin" a.cfg --history=history.csv --site=site >/dev/null) || fail "the traced run failed"
    broken=$(site_links k/site "$game/site" renames.log)
    [ -z "$broken" ] || fail "a kill during the commit: $broken"
  fi
}

# The site's own files, for comparing: all but its lock, its undo set and
# the temporaries a killed run left.
site_sums() { # site folder
  (cd "$1" && find . -maxdepth 1 -type f ! -name '*.lock' ! -name .stelvix-undo ! -name '.stelvix-kept-*' \
    ! -name '.stelvix-site-*.tmp' | sort | xargs md5sum)
}
# --undo of a site killed at random: every link of every page names a file
# of the site; the next --undo puts the site back as it was before the
# undone run (or finds it done), or refuses, the kill having fallen among
# the site's renames; and the run after leaves no temporary.
site_undo_kill() {
  local i delay broken status before game=site-game
  start_link_checker
  site_game "$game"
  set -- "$game"
  before=$(site_sums "$1/site")
  rm -rf undone-site; cp -a "$1" undone-site
  (cd undone-site && $runner "$bin" a.cfg --history=history.csv --site=site >/dev/null) || fail "turn 25 failed"
  (cd undone-site && $runner "$bin" a.cfg --history=history.csv --site=site --undo >/dev/null) ||
    fail "the undo of turn 25 failed"
  [ "$(site_sums undone-site/site)" = "$before" ] || fail "the undo of turn 25 left another site"
  rm -rf undone-site; cp -a "$1" undone-site
  (cd undone-site && $runner "$bin" a.cfg --history=history.csv --site=site >/dev/null)
  for i in $(seq 1 30); do
    rm -rf k; cp -a undone-site k
    delay=$(printf '0.%03d' $((RANDOM % 15)))
    (cd k && exec $runner "$bin" a.cfg --history=history.csv --site=site --undo >/dev/null 2>&1) &
    sleep "$delay"; kill -KILL $! 2>/dev/null; wait $! 2>/dev/null
    broken=$(site_links k/site)
    [ -z "$broken" ] || fail "undo try $i (after ${delay}s): $broken"
    (cd k && $runner "$bin" a.cfg --history=history.csv --site=site --undo >../undo.out 2>&1); status=$?
    if [ "$(site_sums k/site)" != "$before" ] && ! grep -q "its files from before the last run are not kept" undo.out; then
      fail "undo try $i: the next --undo (status $status) left a site that is neither before the undone run nor refused: $(cat undo.out)"
    fi
    (cd k && $runner "$bin" a.cfg --history=history.csv --site=site >/dev/null) || fail "undo try $i: the next run failed"
    [ "$(temporaries k)" = 0 ] || fail "undo try $i: the next run left what the killed one had"
  done
  # A kill may fall between any two renames of the undo: its renames in
  # their order, each prefix of them applied to the site it undoes, the
  # turn's page going only after every page that links it went back.
  if [ -z "$runner" ]; then
    rm -rf k; cp -a undone-site k
    (cd k && strace -f -qq -e trace=rename,renameat,renameat2 -o ../undo-renames.log \
      "$bin" a.cfg --history=history.csv --site=site --undo >/dev/null) || fail "the traced --undo failed"
    broken=$(site_links k/site undone-site/site undo-renames.log)
    [ -z "$broken" ] || fail "a kill during the undo's commit: $broken"
  fi
}

# Two games, each with its own index, sharing one history: the history's
# own lock makes them take turns, so every pair leaves both turns.
shared_history() {
  local i bad=0 game
  mkdir -p hist
  for game in a b; do
    listing "Game $game" "Vael$game 1 10 500" >"hist/$game.lst"
    printf 'Cron Sysop\r\n%s.lst\r\n%s.txt\r\n%s.ans\r\n%s.idx\r\n' $game $game $game $game >"hist/$game.cfg"
    printf '15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n' >>"hist/$game.cfg"
  done
  for i in $(seq 1 "$((pairs / 4))"); do
    rm -f hist/shared.csv hist/*.idx
    (cd hist && $runner "$bin" a.cfg --history=shared.csv >/dev/null &
     cd hist && $runner "$bin" b.cfg --history=shared.csv >/dev/null & wait)
    if [ "$(grep -c '^[12],Game [ab],[0-9]*,Vael[ab],' hist/shared.csv)" != 2 ] ||
       [ "$(cut -d, -f1 hist/shared.csv | tr -d '\r' | tr '\n' ' ')" != "turn 1 2 " ]; then
      bad=$((bad + 1))
    fi
  done
  [ "$bad" = 0 ] || fail "$bad of $((pairs / 4)) pairs of games lost a turn of their shared history"
}

lock() {
  fresh l
  touch l/players.idx.lock
  # A run waits while another holds the lock, and goes on once it is free.
  flock l/players.idx.lock sleep 2 &
  sleep 0.2
  local began=$SECONDS
  (cd l && $runner "$bin" a.cfg >/dev/null 2>"$work/l/errors") || fail "the waiting run failed: $(cat l/errors)"
  [ $((SECONDS - began)) -ge 1 ] || fail "the run did not wait for the lock"
  wait
  rm l/errors
  # A check takes a lock whose file is there, and waits for it as a run does.
  flock l/players.idx.lock sleep 2 &
  sleep 0.2
  began=$SECONDS
  (cd l && $runner "$bin" a.cfg --check >/dev/null 2>"$work/l/errors") || fail "the waiting check failed: $(cat l/errors)"
  [ $((SECONDS - began)) -ge 1 ] || fail "the check did not wait for the lock"
  [ "$(cat l/errors)" = "stelvix: waiting up to 30 s for another run on players.idx" ] ||
    fail "the waiting check: standard error $(cat l/errors)"
  wait
  rm l/errors
  # After 30 seconds it gives up and changes nothing. (The holder is the
  # process that sleeps, so that the kill below ends it.)
  fresh l
  touch l/players.idx.lock
  (exec 9>>l/players.idx.lock && flock 9 && exec sleep 40) &
  local holder=$!
  sleep 0.2
  (cd l && exec $runner "$bin" a.cfg >"$work/l/out" 2>"$work/l/errors"); local status=$?
  kill "$holder"
  [ "$status" = 1 ] || fail "busy lock: status $status"
  tail -n 2 l/out | cmp -s - <(printf 'Another run is using players.idx.\r\nAborting...\r\n') ||
    fail "busy lock: console $(tail -n 2 l/out)"
  [ "$(cat l/errors)" = "$(printf '%s\n' "stelvix: waiting up to 30 s for another run on players.idx" \
    "stelvix: players.idx: another run held players.idx.lock for 30 seconds")" ] ||
    fail "busy lock: standard error $(cat l/errors)"
  rm l/out l/errors
  [ "$(files l)" = "$(files start)" ] || fail "busy lock: a file changed"
}

# A folder that may be written and entered but not read (0730): the run
# cannot sync it or look for leftovers, and that is no failure.
folder() {
  if [ "$(id -u)" != 0 ]; then
    echo "SKIP: needs root to run as another user"; exit 77
  fi
  # (Writable through its group: one that all may write is refused.)
  fresh f
  chmod 0711 "$work"
  chmod 0644 f/*
  chgrp nogroup f
  chmod 0730 f
  # The binary copied where the other user can reach it: the build may lie
  # in a folder only its owner may enter (a clone in root's home).
  mkdir -m 0755 own
  cp "$bin" own/stelvix
  chmod 0755 own/stelvix
  setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$work/own/stelvix" ||
    fail "mode 0730: nobody cannot reach $work (TMPDIR=${TMPDIR:-})"
  setpriv --reuid=nobody --regid=nogroup --clear-groups sh -c "cd '$work/f' && '$work/own/stelvix' a.cfg" >out 2>errors
  local status=$?
  chmod 0755 f
  [ "$status" = 0 ] || fail "mode 0730: status $status: $(cat errors)"
  [ ! -s errors ] || fail "mode 0730: standard error $(cat errors)"
  grep -q Alpha f/players.idx || fail "mode 0730: the index was not rewritten"
}

case $part in
  overlap) overlap ;;
  history) shared_history ;;
  signals) signals ;;
  kill) kill_at_random ;;
  undo-kill) undo_killed_at_random ;;
  site) site_kill ;;
  site-undo) site_undo_kill ;;
  lock) lock ;;
  folder) folder ;;
  *) echo "unknown part $part"; exit 2 ;;
esac
exit $failed
