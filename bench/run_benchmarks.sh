#!/usr/bin/env bash
# The benchmark, one command: a Release build of stelvix (as the package
# builds it) against honest baselines, each figure printed beside its target
# and whether it is met.
#   - a whole 20-empire run (tests/cases/full-twenty, from its second run on,
#     every empire known) against the floor (bench/floor.c), a C program that does the ruled work
#     of a run and nothing more: the lock, the safe walk of each input, the
#     index read once, locked random temporaries, the undo record, renameat2
#     commits and the folder synced; on tmpfs and on the disk;
#   - that run's minor page faults, peak resident memory and system calls
#     (strace -f -c) against the floor's, and its instructions with an
#     environment of PATH only, dynamic loader included (callgrind);
#   - a history of 1,000 turns against none;
#   - reading 100 MB of 75-byte listing rows and 100 MB of 10 KB lines
#     against wc -l on the same file, page cache warm;
#   - the web page of a 500-turn game of 20 empires against 150 KB
#     (page_size.sh);
#   - the site of that game: a re-run with its archive built against its
#     --html --history run, the whole archive against half a --html run a
#     turn, the weight of its pages (site_time.sh).
# Times are medians of per-pair ratios over interleaved pairs (A B A B ...)
# after a warm-up; memory and page faults are wait4's rusage of the process
# itself, medians over the pairs.
#   PAIRS=41 bench/run_benchmarks.sh
#   STELVIX=path/to/stelvix bench/run_benchmarks.sh   (a given binary, no build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/.." && pwd)
build="$source/build/bench"
pairs=${PAIRS:-41}
warmup=5

if [ -n "${STELVIX:-}" ]; then
  stelvix=$(realpath "$STELVIX")
else
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target stelvix >/dev/null
  stelvix="$build/stelvix"
fi
tools="$build/bench-tools"
mkdir -p "$tools"
# The baselines are built with the package's hardening and linked
# dynamically, as the program is: what the program must pay, they pay too.
hardening=(-O2 -fPIE -pie -fstack-protector-strong -D_FORTIFY_SOURCE=3 -Wl,-z,relro -Wl,-z,now)
cc -O2 -o "$tools/pair_timer" "$here/pair_timer.c"
cc "${hardening[@]}" -o "$tools/empty" "$here/empty.c"

# A work folder with the fixture in its steady state (the index a first
# run wrote, which knows all 20 empires), the reference outputs of a run
# from it (a re-run of the listing, as a corrected listing is merged), and
# the floor compiled with those outputs in it.
prepare() { # folder
  rm -rf "$1"; mkdir -p "$1"
  cp "$source"/tests/cases/full-twenty/in/* "$1/"
  (cd "$1" && "$stelvix" stelvix.cfg >/dev/null && cp players.idx players.start)
  (cd "$1" && "$stelvix" stelvix.cfg >console.out && cp players.idx players.after)
  (cd "$1" && cp players.start players.idx &&
    { xxd -i -n plain_bytes ranking.txt; xxd -i -n ansi_bytes ranking.ans; xxd -i -n undo_bytes players.idx.undo;
      xxd -i -n index_bytes players.after; xxd -i -n console_bytes console.out; } >floor_bytes.h)
  cc "${hardening[@]}" -I"$1" -o "$1/floor" "$here/floor.c"
}
floor_run=(./floor stelvix.cfg scores.lst players.idx ranking.txt ranking.ans players.idx.undo)

verdict() { # condition as for bc: met or missed
  [ "$(echo "$1" | bc -l)" = 1 ] && echo met || echo MISSED
}

ratio_line() { # label, result line of pair_timer, target ratio
  read -r a b r _ <<<"$2"
  printf '%-46s %10.3f ms %10.3f ms %7.2fx   at most %sx: %s\n' "$1" "$a" "$b" "$r" "$3" "$(verdict "$r <= $3")"
}

count_line() { # label, stelvix's count, the baseline's, allowance over it, unit
  printf '%-46s %13s %13s %+8d   at most the floor + %s: %s\n' "$1" "$2 $5" "$3 $5" "$(($2 - $3))" "$4" \
    "$(verdict "$2 <= $3 + $4")"
}

whole_run() { # folder, label, target
  local folder=$1 result
  result=$(cd "$folder" && "$tools/pair_timer" "$pairs" "$warmup" players.idx players.start \
    -- "$stelvix" stelvix.cfg -- "${floor_run[@]}")
  ratio_line "whole run against the floor, $2" "$result" "$3"
  last_result=$result
}

printf '%-46s %13s %13s %8s   %s\n' figure stelvix baseline ratio target
tmpfs_folder=/dev/shm/stelvix-bench.$$
disk_folder="$build/disk-run"
trap 'rm -rf "$tmpfs_folder"' EXIT
prepare "$tmpfs_folder"
prepare "$disk_folder"
whole_run "$tmpfs_folder" tmpfs 1.10
tmpfs_result=$last_result
whole_run "$disk_folder" disk 1.05

# Memory and page faults of the process itself against the floor's, and
# the empty program's for what a dynamically linked start costs.
read -r _ _ _ peak floor_peak faults floor_faults <<<"$tmpfs_result"
empty_result=$(cd "$tmpfs_folder" && "$tools/pair_timer" 11 2 players.idx players.start \
  -- "$stelvix" stelvix.cfg -- "$tools/empty")
read -r _ _ _ _ empty_peak _ empty_faults <<<"$empty_result"
count_line "minor page faults against the floor" "$faults" "$floor_faults" 15 ""
memory_ratio=$(echo "$peak / $floor_peak" | bc -l)
printf '%-46s %10d KiB %10d KiB %7.2fx   at most 1.10x: %s (empty C program: %d KiB, %d faults)\n' \
  "peak resident memory against the floor" "$peak" "$floor_peak" "$memory_ratio" \
  "$(verdict "$memory_ratio <= 1.10")" "$empty_peak" "$empty_faults"

# System calls of one run each, every call counted (strace -c).
if command -v strace >/dev/null; then
  calls() { # command...: the system calls of one run
    local out
    out=$(mktemp)
    env -i PATH="$PATH" strace -f -c -o "$out" "$@" >/dev/null
    awk '$NF == "total" { print $4 }' "$out"
    rm -f "$out"
  }
  cd "$tmpfs_folder"
  cp players.start players.idx
  ours=$(calls "$stelvix" stelvix.cfg)
  cp players.start players.idx
  floor=$(calls "${floor_run[@]}")
  count_line "system calls against the floor" "$ours" "$floor" 10 ""
  cd - >/dev/null
else
  echo "system calls: skipped, strace is not installed (Debian package strace)"
fi

# Instructions, dynamic loader included, with an environment of PATH only.
if command -v valgrind >/dev/null; then
  instructions() { # command...: instructions counted by callgrind
    env -i PATH="$PATH" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  cd "$tmpfs_folder"
  cp players.start players.idx
  ours=$(instructions "$stelvix" stelvix.cfg)
  cp players.start players.idx
  floor=$(instructions "${floor_run[@]}")
  printf '%-46s %13s %13s %8s   at most 250000: %s\n' "instructions of the run (PATH only, loader in)" \
    "$ours" "$floor" "" "$(verdict "$ours <= 250000")"
  cd - >/dev/null
else
  echo "instructions: skipped, valgrind is not installed (Debian package valgrind)"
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
ratio_line "with a history of 1000 turns, against without" "$history" 2

# Reading at memory speed: a run on 100 MB of listing against wc -l.
big() { # name, bytes per line, label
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
  ratio_line "$3 against wc -l" "$result" 2.5
  rm -f "$tmpfs_folder/$name"
}
big rows.lst 75 "100 MB of 75-byte rows"
big lines.lst 10240 "100 MB of 10 KB lines"
bash "$here/page_size.sh" "$stelvix"
bash "$here/site_time.sh" "$stelvix" "$tools/pair_timer" "$pairs" "$warmup"
