#!/usr/bin/env bash
# After the tests: one line naming the packages whose tools some tests
# missed, and the one command that installs them all.
#   skip_summary.sh NOTES_FILE SOURCE_DIR
notes=$1
source=$2
if [ -s "$notes" ]; then
  echo "Skipped tests for want of: $(sort -u "$notes" | tr '\n' ' ')-- install everything with: sudo $source/tools/install-test-deps.sh"
fi
