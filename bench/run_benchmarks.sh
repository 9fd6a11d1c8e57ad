#!/usr/bin/env bash
# The benchmark, one command: a Release build of stelvix (as the package
# builds it) against honest baselines, each figure printed beside its target.
#   - a whole 20-empire run (tests/cases/full-twenty, from its second run on)
#     against the floor (bench/floor.c), a C program that does the work the
#     run must do and nothing more: reads the three inputs, takes the lock,
#     identifies the files, scans the folder once, writes the same bytes to
#     temporaries with the old permission bits, the index synced, renames
#     them and syncs the folder; on tmpfs and on the disk;
#   - instructions of that run, dynamic loader included (callgrind);
#   - peak resident memory against the floor's;
#   - reading 100 MB of 75-byte listing rows and 100 MB of 10 KB lines
#     against wc -l on the same file, page cache warm;
#   - the web page of a 500-turn game of 20 empires against 150 KB
#     (page_size.sh);
#   - the site of that game: a run with its archive built against a --html
#     run, the whole archive against half a --html run a turn, the weight
#     of its pages (site_time.sh).
# Times are medians of per-pair ratios over interleaved pairs (A B A B ...)
# after a warm-up; memory is wait4's rusage of the process itself.
#   PAIRS=41 bench/run_benchmarks.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/.." && pwd)
build="$source/build/bench"
pairs=${PAIRS:-41}
warmup=5

cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target stelvix >/dev/null
stelvix="$build/stelvix"
tools="$build/bench-tools"
mkdir -p "$tools"
# The baselines are built with the package's hardening and linked
# dynamically, as the program is: what the program must pay, they pay too.
hardening=(-O2 -fPIE -pie -fstack-protector-strong -D_FORTIFY_SOURCE=3 -Wl,-z,relro -Wl,-z,now)
cc -O2 -o "$tools/pair_timer" "$here/pair_timer.c"
cc "${hardening[@]}" -o "$tools/empty" "$here/empty.c"

# A work folder with the fixture, the reference outputs of one run, and the
# floor compiled with those outputs in it.
prepare() { # folder
  rm -rf "$1"; mkdir -p "$1"
  cp "$source"/tests/cases/full-twenty/in/* "$1/"
  cp "$1/players.idx" "$1/players.start"
  (cd "$1" && "$stelvix" stelvix.cfg >console.out && cp players.idx players.after)
  (cd "$1" && cp players.start players.idx &&
    { xxd -i -n plain_bytes ranking.txt; xxd -i -n ansi_bytes ranking.ans;
      xxd -i -n index_bytes players.after; xxd -i -n console_bytes console.out; } >floor_bytes.h)
  cc "${hardening[@]}" -I"$1" -o "$1/floor" "$here/floor.c"
}

ratio_line() { # label, result line of pair_timer, target
  read -r a b r _ _ <<<"$2"
  printf '%-44s %8.3f ms %8.3f ms %6.2fx   target at most %s\n' "$1" "$a" "$b" "$r" "$3"
}

whole_run() { # folder, label, target
  local folder=$1 result
  result=$(cd "$folder" && "$tools/pair_timer" "$pairs" "$warmup" players.idx players.start \
    -- "$stelvix" stelvix.cfg -- ./floor stelvix.cfg scores.lst players.idx ranking.txt ranking.ans)
  ratio_line "whole run against the floor, $2" "$result" "$3"
}

printf '%-44s %11s %11s %7s\n' figure stelvix baseline ratio
tmpfs_folder=/dev/shm/stelvix-bench.$$
disk_folder="$build/disk-run"
trap 'rm -rf "$tmpfs_folder"' EXIT
prepare "$tmpfs_folder"
prepare "$disk_folder"
whole_run "$tmpfs_folder" tmpfs 1.15x
whole_run "$disk_folder" disk 1.10x

# Peak resident memory of the process itself against the floor's, and the
# empty program's for what a dynamically linked start costs.
memory=$(cd "$tmpfs_folder" && "$tools/pair_timer" 11 2 players.idx players.start \
  -- "$stelvix" stelvix.cfg -- ./floor stelvix.cfg scores.lst players.idx ranking.txt ranking.ans)
read -r _ _ _ peak floor_peak <<<"$memory"
empty_memory=$(cd "$tmpfs_folder" && "$tools/pair_timer" 11 2 players.idx players.start \
  -- "$stelvix" stelvix.cfg -- "$tools/empty")
read -r _ _ _ _ empty <<<"$empty_memory"
printf '%-44s %8d KiB %8d KiB %6.2fx   target at most 1.15x (empty C program: %d KiB)\n' \
  "peak resident memory against the floor" "$peak" "$floor_peak" "$(echo "$peak / $floor_peak" | bc -l)" "$empty"

if command -v valgrind >/dev/null; then
  instructions() { # command...: instructions counted by callgrind
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  cd "$tmpfs_folder"
  cp players.start players.idx
  ours=$(instructions "$stelvix" stelvix.cfg)
  cp players.start players.idx
  floor=$(instructions ./floor stelvix.cfg scores.lst players.idx ranking.txt ranking.ans)
  printf '%-44s %10s %10s %7s   target at most 400000 (floor %s)\n' "instructions of the run (loader included)" \
    "$ours" "$floor" "" "$floor"
  cd - >/dev/null
fi

# A history of 1,000 turns of 20 empires, whose last turn is this listing's:
# each run replaces it, so every run reads and rewrites the same file.
python3 - "$tmpfs_folder" <<'PY'
import csv, sys
folder = sys.argv[1]
title = open(folder + "/scores.lst", "rb").read().split(b"\r\n")[4].decode("cp437")
with open(folder + "/history.csv", "w", newline="", encoding="utf-8") as out:
    writer = csv.writer(out, lineterminator="\r\n")
    writer.writerow(["turn", "title", "id", "name", "alive", "planets", "production"])
    for turn in range(1, 1001):
        for empire in range(1, 21):
            writer.writerow([turn, title if turn == 1000 else "Turn %d" % turn, empire,
                             "Empire %d" % empire, 1, empire + turn % 7, 1000 * empire + turn])
PY
# As from cron: the index the last run wrote, which remembers the history.
(cd "$tmpfs_folder" && cp players.start players.idx && "$stelvix" stelvix.cfg --history=history.csv >/dev/null &&
  cp players.idx players.history)
history=$(cd "$tmpfs_folder" && "$tools/pair_timer" "$pairs" "$warmup" players.idx players.history \
  -- "$stelvix" stelvix.cfg --history=history.csv -- "$stelvix" stelvix.cfg)
ratio_line "with a history of 1000 turns, against without" "$history" 2x

# Reading at memory speed: a run on 100 MB of listing against wc -l.
big() { # name, bytes per line: writes a listing of about 100 MB
  local name=$1 width=$2
  python3 - "$tmpfs_folder/$name" "$width" <<'PY'
import sys
path, width = sys.argv[1], int(sys.argv[2])
names = ["Empire %02d" % i for i in range(20)]
head = b"\r\n" * 4 + b"Big turn\r\n" + b"\r\n" * 6
rows = []
for i in range(20):
    # Name in columns 1-23, ID 25-26, planets 32-34, production 50-57.
    row = ("%-23s %2d     %3d               %8d" % (names[i], i + 1, i, 1000 + i)).encode()
    rows.append(row.ljust(width - 2, b" ") + b"\r\n")
block = b"".join(rows)
with open(path, "wb") as out:
    out.write(head)
    for _ in range(100 * 1000 * 1000 // len(block)):
        out.write(block)
    out.write(b"---\r\n")
PY
  { printf 'Big\r\n%s\r\nbig.txt\r\nbig.ans\r\nbig.idx\r\n' "$name"
    printf '%s\r\n' 15 1 14 1 11 1 1 0 8 0 12 1; } >"$tmpfs_folder/$name.cfg"
  local result
  result=$(cd "$tmpfs_folder" && rm -f big.idx && touch big.idx big.start &&
    "$tools/pair_timer" 11 2 big.idx big.start -- "$stelvix" "$name.cfg" -- /usr/bin/wc -l "$name")
  ratio_line "$3 against wc -l" "$result" 5x
  rm -f "$tmpfs_folder/$name"
}
big rows.lst 75 "100 MB of 75-byte rows"
big lines.lst 10240 "100 MB of 10 KB lines"
bash "$here/page_size.sh" "$stelvix"
bash "$here/site_time.sh" "$stelvix" "$tools/pair_timer" "$pairs" "$warmup"
