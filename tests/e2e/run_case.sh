#!/usr/bin/env bash
# Runs stelvix on one case folder and compares, byte for byte, its standard
# output, standard error, exit status and every file it leaves behind.
#
# A case is laid out of what follows (case_folder.sh lays it out); its
# folder holds only what differs from the default game, tests/cases/_default
# (a second run of Game 7: its configuration, listing and index, the lock
# the run leaves, the arguments stelvix.cfg and the status 0), with the
# shared parts it names in "parts" (tests/cases/_parts) laid over it, and
# names in "without" what it does without of them.
#   args      command-line words, one per line (absent: no arguments);
#             @WORK@ stands for the folder the program starts in, and is
#             written back as @WORK@ in the outputs
#   in/       the folder the program starts in (absent: an empty folder)
#   out/      the files of that folder that the run makes or changes;
#             every other file must be as in/ has it
#   stdout    expected standard output
#   stderr    expected standard error (absent: empty)
#   status    expected exit status
#   empires   (optional) the number of empires in the reports; the reports
#             are then also checked against the layout's invariants
#   ansi.notation (optional) a hand-written description of the ANSI report
#   devices   (optional) character devices to make in the start folder, one
#             "name major minor" a line (null 1 3, full 1 7), so the run
#             never touches the machine's own /dev; where they cannot be
#             made (not root) the case is skipped with status 77
#   windows-skip (optional) why the case cannot run on Windows; the Windows
#             build skips it, printing that
#   stderr.windows (optional) the standard error of the Windows build,
#             whose error texts are those of Windows
#   check     (optional, empty) the case is run again with --check, which
#             must give the same status, standard error and console (with
#             "Check only: no file changed." after a finished run) and
#             change no file, making no lock file
#   real-clock (optional) the case runs on the system's clock, even where
#             the tests' quick clock is set (STELVIX_TEST_QUICK_CLOCK): the
#             failed run must last the alarm's full second of silence at
#             least
# STELVIX_RUNNER, when set, runs the programs (wine for the Windows build);
# STELVIX_SYSTEM=windows picks the Windows skips and expectations.
# A missing expected file is written as a candidate into the candidates
# folder for review, and the case fails.
set -u
bin=$1
given=$2
checker=$3
notation_checker=$4
candidates=$5

work=$(mktemp -d)
result=$(mktemp -d)
laid=$(mktemp -d)
trap 'rm -rf "$work" "$result" "$laid"' EXIT
# The case with the default game's files filled in.
case_dir=$laid/case
bash "$(dirname "$0")/case_folder.sh" "$given" "$case_dir" || exit 1

runner=${STELVIX_RUNNER:-}
windows=false
[ "${STELVIX_SYSTEM:-}" = windows ] && windows=true
if $windows && [ -f "$case_dir/windows-skip" ]; then
  echo "SKIP on Windows: $(cat "$case_dir/windows-skip")"
  exit 77
fi
real_clock=false
if [ -f "$case_dir/real-clock" ]; then
  real_clock=true
  unset STELVIX_TEST_QUICK_CLOCK
fi

# The start folder as the case gives it.
lay_out() {
  rm -rf "$work"
  mkdir "$work"
  if [ -d "$case_dir/in" ]; then
    cp -a "$case_dir/in/." "$work/"
    find "$work" -name .keep -delete
  fi
  if [ -f "$case_dir/devices" ]; then
    while read -r name major minor; do
      if ! mknod "$work/$name" c "$major" "$minor" 2>/dev/null; then
        echo "SKIP: cannot make the device node $name here (needs root)"
        exit 77
      fi
    done <"$case_dir/devices"
  fi
}
args=()
if [ -f "$case_dir/args" ]; then
  mapfile -t args < "$case_dir/args"
  args=("${args[@]//@WORK@/$work}")
fi
# A fixed time of generation, so the web pages' bytes can be compared.
export SOURCE_DATE_EPOCH=1798156800
crlf_failed=0
# Runs the program in the start folder with the words given, its outputs
# into the folder named first.
run_into() { # result folder, arguments...
  local into=$1
  shift
  (cd "$work" && exec $runner "$bin" "$@" >"$into/stdout" 2>"$into/stderr" </dev/null)
  echo $? >"$into/status"
  for stream in stdout stderr; do
    LC_ALL=C sed -i "s|$work|@WORK@|g" "$into/$stream"
  done
  # Windows ends standard error's lines with CR LF, as standard output's;
  # the expected files hold them with LF alone.
  if $windows && [ -s "$into/stderr" ]; then
    if [ "$(grep -c $'\r$' "$into/stderr")" != "$(wc -l <"$into/stderr")" ] ||
       [ -n "$(tail -c 1 "$into/stderr")" ]; then
      echo "MISMATCH stderr: a line does not end with CR LF"
      crlf_failed=1
    fi
    LC_ALL=C sed -i 's/\r$//' "$into/stderr"
  fi
}
lay_out
started=$(date +%s%N)
run_into "$result" "${args[@]}"
lasted=$((($(date +%s%N) - started) / 1000000))

failed=$crlf_failed
report() {
  echo "MISMATCH $1"
  failed=1
}
if $real_clock && [ "$lasted" -lt 1000 ]; then
  report "real-clock: the run lasted $lasted ms, less than the alarm's second of silence"
fi

# Shows the first differing offset and the bytes around it in hex.
compare() {
  local expected=$1 actual=$2 name=$3
  if [ ! -e "$expected" ]; then
    mkdir -p "$candidates/$(dirname "$name")"
    cp -P "$actual" "$candidates/$name"
    report "$name: no expected file; candidate written to $candidates/$name"
    return
  fi
  if [ -L "$expected" ] || [ -L "$actual" ]; then
    if [ "$(readlink "$expected")" != "$(readlink "$actual")" ]; then
      report "$name: link target differs"
    fi
    return
  fi
  if ! cmp -s "$expected" "$actual"; then
    local offset
    offset=$(cmp "$expected" "$actual" 2>&1 | sed -n 's/.*byte \([0-9]*\).*/\1/p')
    offset=${offset:-1}
    local from=$(( offset > 17 ? offset - 17 : 0 ))
    report "$name differs at byte $offset"
    echo "--- expected"; xxd -s "$from" -l 48 "$expected"
    echo "--- actual";   xxd -s "$from" -l 48 "$actual"
  fi
}

compare "$case_dir/status" "$result/status" status
compare "$case_dir/stdout" "$result/stdout" stdout
if $windows && [ -e "$case_dir/stderr.windows" ]; then
  compare "$case_dir/stderr.windows" "$result/stderr" stderr.windows
elif [ -e "$case_dir/stderr" ]; then
  compare "$case_dir/stderr" "$result/stderr" stderr
elif [ -s "$result/stderr" ]; then
  report "stderr not empty:"; cat "$result/stderr"
fi

# out/ holds the files the run makes or changes; every other file of the
# folder after the run is one of in/, unchanged.
start_list=$(cd "$case_dir/in" 2>/dev/null && find . \( -type f -o -type l \) ! -name .keep | sort)
made_list=$(cd "$case_dir/out" 2>/dev/null && find . \( -type f -o -type l \) ! -name .keep | sort)
expected_list=$(printf '%s\n%s\n' "$start_list" "$made_list" | sed '/^$/d' | sort -u)
actual_list=$(cd "$work" && find . \( -type f -o -type l \) | sort)
if [ "$expected_list" != "$actual_list" ]; then
  report "the files after the run differ"
  diff <(echo "$expected_list") <(echo "$actual_list")
fi
while IFS= read -r name; do
  [ -n "$name" ] || continue
  name=${name#./}
  if [ ! -e "$work/$name" ] && [ ! -L "$work/$name" ]; then
    continue
  fi
  if [ -e "$case_dir/out/$name" ] || [ -L "$case_dir/out/$name" ]; then
    compare "$case_dir/out/$name" "$work/$name" "out/$name"
  elif [ -e "$case_dir/in/$name" ] || [ -L "$case_dir/in/$name" ]; then
    compare "$case_dir/in/$name" "$work/$name" "in/$name (unchanged)"
  else
    compare "$case_dir/out/$name" "$work/$name" "out/$name"
  fi
done <<<"$actual_list"

if [ -f "$case_dir/empires" ]; then
  if ! $runner "$checker" "$(cat "$case_dir/empires")" "$result/stdout" "$work"/*.txt "$work"/*.ans; then
    report "report invariants"
  fi
fi

if [ -f "$case_dir/ansi.notation" ]; then
  if ! $runner "$notation_checker" "$case_dir/ansi.notation" "$work"/*.ans; then
    report "ANSI report against its notation"
  fi
fi

# A check marker: the case again with --check, which must end with the same
# status, standard error and console (and "Check only: no file changed."
# after a run that finishes) and leave every file of the start folder as it
# was, making no lock file: standard error may say, before the run's own
# lines, that it checks without one.
if [ -f "$case_dir/check" ]; then
  lay_out
  checked=$(mktemp -d)
  run_into "$checked" "${args[@]}" --check
  cmp -s "$checked/status" "$result/status" || report "--check: status $(cat "$checked/status")"
  grep -v '^stelvix: no lock file .*: checking without a lock$' "$checked/stderr" >"$checked/stderr.run"
  cmp -s "$checked/stderr.run" "$result/stderr" || { report "--check: standard error"; cat "$checked/stderr"; }
  # The console as the run's, a run that finishes saying it changed nothing.
  cp "$result/stdout" "$checked/expected"
  [ "$(cat "$result/status")" = 0 ] && printf 'Check only: no file changed.\r\n' >>"$checked/expected"
  cmp -s "$checked/stdout" "$checked/expected" || report "--check: standard output"
  start_list=$(cd "$case_dir/in" 2>/dev/null && find . \( -type f -o -type l \) ! -name .keep | sort)
  after_list=$(cd "$work" && find . \( -type f -o -type l \) | sort)
  [ "$start_list" = "$after_list" ] || report "--check: the files of the start folder differ"
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    cmp -s "$case_dir/in/$name" "$work/$name" || report "--check: ${name#./} changed"
  done <<<"$start_list"
  rm -rf "$checked"
  failed=$((failed | crlf_failed))
fi

exit $failed
