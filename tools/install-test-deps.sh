#!/usr/bin/env bash
# Installs, on Debian, everything the builds and the tests use: the README's
# prerequisites and every optional tool, so no test has to skip.
#   sudo tools/install-test-deps.sh
#   tools/install-test-deps.sh --dry-run    only say what would be installed
# STELVIX_AXE_PREFIX names another folder for axe-core (the tests use it).
set -euo pipefail

dry_run=
if [ "${1:-}" = --dry-run ]; then dry_run=1; fi

packages=(
  # the prerequisites: the compiler, the build and GoogleTest
  cmake ninja-build make g++ libgtest-dev
  # the end-to-end tests: script, flock, setpriv, xxd, iconv, python3, and
  # strace for the order of a site's renames
  bsdutils util-linux xxd libc-bin python3 strace
  # the fuzz targets, the format check and clang-tidy
  clang libclang-rt-14-dev clang-format clang-tidy
  # the package and the manual page
  dpkg-dev lintian mandoc groff-base gzip systemd man-db
  # the picture of the ANSI report
  ansilove
  # the JSON document's schema and the web page in a browser
  python3-jsonschema python3-selenium python3-pil chromium chromium-driver
  # the Windows build and its tests under Wine
  g++-mingw-w64-x86-64-posix googletest wine wine64 binutils-mingw-w64-x86-64 tmux
  # the Raspberry Pi builds (arm64, armhf) and their tests under qemu
  g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user
  # the release (its tarball from git, its ZIP) and its check
  git zip unzip
  # the posting unit's test (curl) and the served site's (nginx)
  curl nginx
)
# The packages of the ARM builds take their dependencies from the ARM C
# libraries, which dpkg-shlibdeps finds only as packages of those
# architectures.
foreign=(libc6:arm64 libc6:armhf libgcc-s1:armhf)

# Every lookup below reads a command's whole output into a variable first
# and tolerates its failure: under pipefail, a missing file or a grep -q
# that stops its writer early would otherwise end the script.
foreign_architectures=$(dpkg --print-foreign-architectures 2>/dev/null || true)
added=()
for arch in arm64 armhf; do
  case $'\n'"$foreign_architectures"$'\n' in
    *$'\n'"$arch"$'\n'*) ;;
    *) added+=("$arch") ;;
  esac
done
# npm for axe-core (below), unless a node with its npm is there already
# (a Debian npm would conflict with another packaging of node).
command -v npm >/dev/null || packages+=(npm)
missing=()
for package in "${packages[@]}" "${foreign[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [ "$status" != "install ok installed" ]; then
    missing+=("$package")
  fi
done

# axe-core, the accessibility checker the web page's test injects into the
# page, from the npm registry at the version the test expects.
axe_prefix=${STELVIX_AXE_PREFIX:-/usr/local/share/stelvix-test}
axe_version=4.14.1
axe_package="$axe_prefix/node_modules/axe-core/package.json"
installed=
if [ -f "$axe_package" ]; then
  installed=$(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$axe_package" || true)
  installed=${installed%%$'\n'*}
fi

if [ -n "$dry_run" ]; then
  echo "Architectures to add: ${added[*]:-none}"
  echo "Packages to install: ${missing[*]:-none}"
  if [ "$installed" != "$axe_version" ]; then
    echo "axe-core to install: $axe_version into $axe_prefix"
  else
    echo "axe-core to install: none"
  fi
  exit 0
fi

for arch in "${added[@]}"; do dpkg --add-architecture "$arch"; done
if [ ${#missing[@]} -gt 0 ] || [ ${#added[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  if [ ${#missing[@]} -gt 0 ]; then
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

if [ "$installed" != "$axe_version" ]; then
  echo "Installing: axe-core@$axe_version (npm) into $axe_prefix"
  npm install --no-audit --no-fund --prefix "$axe_prefix" "axe-core@$axe_version"
fi
