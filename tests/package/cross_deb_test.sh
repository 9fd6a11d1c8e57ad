#!/usr/bin/env bash
# The Debian package of a cross build as the package step left it: lintian
# finds nothing even at --pedantic, its architecture is the build's, its
# dependencies come from the cross dpkg-shlibdeps, it holds the same files
# as the amd64 package, and its program is a binary for that processor.
#   cross_deb_test.sh BUILD_DIR ARCHITECTURE
set -euo pipefail
build=$1
arch=$2
deb=$(ls "$build"/stelvix_*_"$arch".deb)
tags=$(lintian --display-level '>=pedantic' "$deb" 2>&1 | grep -E '^[EWIPX]: ' || true)
[ -z "$tags" ] || { echo "lintian:"; echo "$tags"; exit 1; }
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || { echo "not an $arch package"; exit 1; }
[[ $(dpkg-deb -f "$deb" Depends) == "libc6 (>= "* ]] || { echo "Depends not computed"; exit 1; }
listed=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)
expected=$(printf '%s\n' ./etc/default/stelvix ./usr/bin/stelvix \
  ./usr/lib/systemd/system/stelvix-post@.service ./usr/lib/systemd/system/stelvix@.service \
  ./usr/lib/systemd/system/stelvix@.timer ./usr/lib/sysusers.d/stelvix.conf \
  ./usr/libexec/stelvix/stelvix-post ./usr/share/doc/stelvix/NEWS.Debian.gz \
  ./usr/share/doc/stelvix/changelog.Debian.gz ./usr/share/doc/stelvix/copyright \
  ./usr/share/doc/stelvix/examples/kyvorath.cfg ./usr/share/doc/stelvix/examples/nginx/stelvix.conf \
  ./usr/share/doc/stelvix/examples/players.idx ./usr/share/doc/stelvix/examples/scores.lst \
  ./usr/share/doc/stelvix/examples/systemd/stelvix@.path \
  ./usr/share/doc/stelvix/rankings.schema.json ./usr/share/lintian/overrides/stelvix \
  ./usr/share/man/man1/stelvix.1.gz | sort)
[ "$listed" = "$expected" ] || { echo "unexpected package contents:"; echo "$listed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
machine=$(readelf -h "$work/usr/bin/stelvix" | sed -n 's/.*Machine: *//p')
case $arch:$machine in
  arm64:AArch64 | armhf:ARM) ;;
  *) echo "the $arch package holds a program for $machine"; exit 1 ;;
esac
echo "$(basename "$deb") ok: $machine, $(dpkg-deb -f "$deb" Depends)"
