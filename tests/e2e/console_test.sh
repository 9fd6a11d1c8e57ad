#!/usr/bin/env bash
# The console copy of the tables is converted from code page 437 to UTF-8
# on a terminal whose locale uses UTF-8, and nowhere else. Runs stelvix
# under a pseudo-terminal (script) and compares with iconv's conversion.
# Then a pipe closed early: an ordinary write failure, not a fatal signal.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The title holds every byte from 128 to 255, so the whole upper half of
# the code page is converted at least once.
upper=$(printf '%b' "$(printf '\\x%x' $(seq 128 255))")
{
  printf 'Terminal Sysop\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n'
  printf '15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n'
} >stelvix.cfg
{
  printf '\r\n\r\n\r\n\r\n%s\r\n\r\n\r\n\r\n\r\n\r\n\r\n' "$upper"
  printf '%-23s  1      10                 500\r\n' "Caf$(printf '\x82') Empire"
  printf -- '---\r\n'
} >scores.lst

failed=0
run_on_terminal() { # locale, output file
  rm -f players.idx
  script -qec "stty -onlcr; LC_ALL= LC_CTYPE= LANG=$1 '$bin' stelvix.cfg" /dev/null >"$2" </dev/null
}

messages() {
  printf 'Stelvix Version 1.1 (c) 2026 The Stelvix developers\r\nReading players.idx.\r\n'
  printf 'Creating new player index\r\nWriting players.idx.\r\n'
}

run_on_terminal C.UTF-8 utf8.out
{ messages; iconv -f CP437 -t UTF-8 ranking.txt; } >utf8.expected
if ! cmp utf8.out utf8.expected; then
  echo "UTF-8 terminal: console is not the UTF-8 form of the plain report"; failed=1
fi

# A terminal without UTF-8 takes bytes 0x80 to 0x9F as C1 control codes
# (CSI, OSC): there they are shown as "?"; the reports keep them.
run_on_terminal C plain.out
{ messages; cat ranking.txt; } >plain.expected
{ messages; LC_ALL=C tr '\200-\237' '?' <ranking.txt; } >masked.expected
if ! cmp plain.out masked.expected; then
  echo "terminal without UTF-8: console is not the plain report with 0x80-0x9F as ?"; failed=1
fi
if ! grep -q "$(printf '\x9b')" ranking.txt || ! grep -q "$(printf '\x82')" ranking.txt; then
  echo "the plain report lost the bytes of the title and the name"; failed=1
fi

rm -f players.idx
LC_ALL= LANG=C.UTF-8 "$bin" stelvix.cfg | cat >pipe.out
if ! cmp pipe.out plain.expected; then
  echo "pipe: console is not the plain report"; failed=1
fi
rm -f players.idx
LC_ALL= LANG=C.UTF-8 "$bin" stelvix.cfg >file.out
if ! cmp file.out plain.expected; then
  echo "file: console is not the plain report"; failed=1
fi
# Standard output closed: the null device takes its number, so no file of
# the run can; the run writes every file, says so and exits 1.
rm -f players.idx
LC_ALL= LANG=C.UTF-8 "$bin" stelvix.cfg >&- 2>closed.err
status=$?
if [ "$status" != 1 ] || [ "$(cat closed.err)" != "Error writing standard output." ]; then
  echo "closed standard output: status $status, standard error: $(cat closed.err)"; failed=1
fi
if [ -s players.idx.lock ] || ! cmp -s ranking.txt <(tail -c "$(stat -c %s ranking.txt)" plain.expected); then
  echo "closed standard output: the tables went into a file of the run"; failed=1
fi
# A reader that has gone before the run writes: the run still writes every
# file, says so on standard error and exits 1.
rm -f players.idx
(sleep 0.3; LC_ALL= LANG=C.UTF-8 exec "$bin" stelvix.cfg) 2>stderr.out | (exec 0<&-; sleep 1)
status=${PIPESTATUS[0]}
if [ "$status" != 1 ] || [ "$(cat stderr.out)" != "Error writing standard output." ]; then
  echo "closed pipe: status $status, standard error: $(cat stderr.out)"; failed=1
fi
if ! cmp -s ranking.txt <(tail -c "$(stat -c %s ranking.txt)" plain.expected); then
  echo "closed pipe: the plain report is not complete"; failed=1
fi
exit $failed
