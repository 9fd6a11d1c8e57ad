#!/usr/bin/env bash
# The install script on a machine that has none of its tools: no Debian
# package installed, no foreign architecture, no npm and no axe-core. Its
# --dry-run must get through every lookup and name everything it would
# install; a lookup that fails under pipefail would end it early instead.
#   install_deps_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A PATH of stand-ins: dpkg-query knows no package, dpkg no architecture,
# and there is no npm; sed is the real one.
mkdir "$work/bin" "$work/empty-prefix"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/dpkg"
chmod +x "$work/bin/dpkg-query" "$work/bin/dpkg"
ln -s "$(command -v sed)" "$work/bin/sed"
bash=$(command -v bash)

out=$(PATH="$work/bin" STELVIX_AXE_PREFIX="$work/empty-prefix" "$bash" "$source/tools/install-test-deps.sh" --dry-run) ||
  { echo "the dry run failed on a bare machine:"; echo "$out"; exit 1; }
failed=0
expect() { # line
  grep -qxF -- "$1" <<<"$out" || { echo "missing: $1"; failed=1; }
}
expect "Architectures to add: arm64 armhf"
expect "axe-core to install: 4.14.1 into $work/empty-prefix"
packages=$(sed -n 's/^Packages to install: //p' <<<"$out")
for package in cmake g++ libgtest-dev chromium wine qemu-user npm libc6:arm64 libgcc-s1:armhf; do
  [[ " $packages " == *" $package "* ]] || { echo "not to be installed: $package"; failed=1; }
done

# An axe-core of another version is replaced; the right one is kept.
mkdir -p "$work/old/node_modules/axe-core" "$work/right/node_modules/axe-core"
printf '{\n  "name": "axe-core",\n  "version": "4.9.0",\n}\n' >"$work/old/node_modules/axe-core/package.json"
printf '{\n  "name": "axe-core",\n  "version": "4.14.1",\n}\n' >"$work/right/node_modules/axe-core/package.json"
for prefix in old right; do
  out=$(PATH="$work/bin" STELVIX_AXE_PREFIX="$work/$prefix" "$bash" "$source/tools/install-test-deps.sh" --dry-run)
  line=$(grep '^axe-core to install: ' <<<"$out")
  want="axe-core to install: 4.14.1 into $work/$prefix"
  [ "$prefix" = right ] && want="axe-core to install: none"
  [ "$line" = "$want" ] || { echo "$prefix axe-core: $line"; failed=1; }
done
[ "$failed" = 0 ] && echo "install script ok on a bare machine"
exit $failed
