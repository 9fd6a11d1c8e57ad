#!/usr/bin/env bash
# Runs a test only when the tools it needs are there; otherwise it is
# skipped (exit 77) with the Debian package that brings each missing one,
# and the package is noted for the summary at the end of the test run.
# With STELVIX_NO_SKIPS=1 (as .ci/run sets it) a missing tool fails instead.
#   need.sh NOTES_FILE [TOOL=PACKAGE | py:MODULE=PACKAGE | file:PATH=PACKAGE]... -- COMMAND...
set -u
notes=$1
shift
# The Python tests run with the system's interpreter, whose modules the
# Debian packages install.
python=/usr/bin/python3
missing=()
lacks() { # what, package
  missing+=("$1 ($2)")
  echo "$2" >>"$notes"
}
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  need=${1%%=*}
  package=${1#*=}
  shift
  case $need in
    py:*)
      if [ ! -x "$python" ] || ! "$python" -c "import ${need#py:}" 2>/dev/null; then
        lacks "python module ${need#py:}" "$package"
      fi ;;
    file:*)
      [ -f "${need#file:}" ] || lacks "${need#file:}" "$package" ;;
    *)
      command -v "$need" >/dev/null || lacks "$need" "$package" ;;
  esac
done
shift
if [ ${#missing[@]} -gt 0 ]; then
  if [ "${STELVIX_NO_SKIPS:-}" = 1 ]; then
    echo "FAIL: missing ${missing[*]}, and skips are not allowed here"
    exit 1
  fi
  echo "SKIP: missing ${missing[*]}"
  exit 77
fi
exec "$@"
