#!/usr/bin/env bash
# Builds a release build of its own (the package operators get, not the
# sanitized test build), installs it into a temporary prefix, builds the
# Debian package, checks its file list, and runs the binary from an
# unpacked copy on the example.
#   package_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build="$work/build"

cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j 2 >/dev/null
cmake --install "$build" --prefix "$work/prefix" >/dev/null
test -x "$work/prefix/bin/stelvix"
test -f "$work/prefix/share/man/man1/stelvix.1"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
listed=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)
expected=$'./usr/bin/stelvix\n./usr/share/man/man1/stelvix.1'
if [ "$listed" != "$expected" ]; then
  echo "unexpected package contents:"; echo "$listed"; exit 1
fi
test "$(dpkg-deb -f "$deb" Package)" = stelvix
test "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^#define STELVIX_VERSION "\(.*\)"/\1/p' "$source/src/support/version.hpp")"

dpkg-deb -x "$deb" "$work/unpacked"
mkdir "$work/run"
cp "$source"/examples/* "$work/run/"
(cd "$work/run" && "$work/unpacked/usr/bin/stelvix" kyvorath.cfg >console.out)
grep -q "Stelvix Version 1.1" "$work/run/console.out"
cmp <(tail -c "$(stat -c %s "$work/run/ranking.txt")" "$work/run/console.out") "$work/run/ranking.txt"
test "$(wc -l <"$work/run/ranking.txt")" -eq $((36 + 3 * 12))
echo "package ok: $(basename "$deb")"
