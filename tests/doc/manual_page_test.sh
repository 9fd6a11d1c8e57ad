#!/usr/bin/env bash
# The manual page renders without a single warning, by groff and by mandoc.
#   manual_page_test.sh SOURCE_DIR
set -u
page=$1/doc/stelvix.1
out=$(groff -man -ww -z "$page" 2>&1; mandoc -Tlint -W warning "$page" 2>&1)
[ -z "$out" ] || { echo "$out"; exit 1; }
echo "manual page ok"
