#!/usr/bin/env bash
# Renders the ANSI report of the bundled example as a bulletin board shows
# it (code page 437 font, 80 columns) into a PNG picture, with ansilove.
#   render_ansi.sh STELVIX_BINARY OUTPUT.png
set -euo pipefail
bin=$(realpath "$1")
output=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/../examples/* "$work/"
(cd "$work" && "$bin" kyvorath.cfg >/dev/null)
ansilove -q -c 80 -o "$output" "$work/ranking.ans" >/dev/null
