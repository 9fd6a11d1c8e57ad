#!/usr/bin/env bash
# The README's picture of the ANSI report is what the render script makes
# of the current example: rendered again, it is the committed image, and
# that image is a real PNG of a screen's width.
#   ansi_picture_test.sh STELVIX_BINARY SOURCE_DIR
set -euo pipefail
bin=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$source/doc/render_ansi.sh" "$bin" "$work/ansi.png"
test "$(head -c 8 "$work/ansi.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a
width=$(( $(od -An -tu1 -j16 -N4 "$work/ansi.png" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}') ))
test "$width" -ge 640 || { echo "image only $width pixels wide"; exit 1; }
test "$(stat -c %s "$work/ansi.png")" -gt 10000 || { echo "image nearly empty"; exit 1; }
if ! cmp -s "$work/ansi.png" "$source/doc/example-ansi.png"; then
  echo "doc/example-ansi.png is out of date: run doc/render_ansi.sh STELVIX doc/example-ansi.png"
  exit 1
fi
echo "picture ok: $width pixels wide"
