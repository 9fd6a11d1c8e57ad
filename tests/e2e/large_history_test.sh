#!/usr/bin/env bash
# A history of more than 2 GiB (a sparse file: its header, then a hole) is
# opened and read as any file is, also on 32-bit systems: the run reads up
# to the line that is not a row, instead of failing to open the file.
#   large_history_test.sh STELVIX_BINARY
set -u
bin=$1
runner=${STELVIX_RUNNER:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'Sysop\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n' >stelvix.cfg
printf '%s\r\n' 15 1 14 1 11 1 1 0 8 0 12 1 >>stelvix.cfg
printf '\r\n\r\n\r\n\r\nTurn 8\r\n\r\n\r\n\r\n\r\n\r\n\r\n%-23s  1      10              500\r\n---\r\n' Vael >scores.lst
printf 'turn,title,id,name,alive,planets,production\r\n' >history.csv
if ! truncate -s 3G history.csv 2>/dev/null || [ "$(stat -c %s history.csv)" != 3221225472 ]; then
  echo "SKIP: this file system has no sparse files"; exit 77
fi
$runner "$bin" stelvix.cfg --history=history.csv >out 2>err
status=$?
expected="stelvix: history.csv: line 2: longer than a row of a history"
if [ "$status" != 1 ] || [ "$(cat err)" != "$expected" ]; then
  echo "FAIL: status $status, standard error: $(cat err)"
  exit 1
fi
[ "$(stat -c %s history.csv)" = 3221225472 ] || { echo "FAIL: the history changed"; exit 1; }
echo "a 3 GiB history read to its second line"
