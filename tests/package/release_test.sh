#!/usr/bin/env bash
# Two releases of the checked-out commit, built in two folders of different
# paths, at different times, in different time zones and under different
# umasks, are the same bytes; each one's SHA256SUMS checks, its packages
# pass lintian, and its archives' members carry the commit's time and root.
#   release_test.sh SOURCE_DIR
set -euo pipefail
source=$1
first=$(mktemp -d /tmp/stelvix-release.XXXXXX)
second=$(mktemp -d "${TMPDIR:-/var/tmp}/another-stelvix-release-folder.XXXXXX")
trap 'rm -rf "$first" "$second"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(umask 022 && TZ=America/New_York bash "$source/tools/release.sh" "$source" "$first/out" >/dev/null)
sleep 1
(umask 077 && TZ=Asia/Tokyo bash "$source/tools/release.sh" "$source" "$second/deeper/out" >/dev/null)
a=$first/out/dist
b=$second/deeper/out/dist

version=$(sed -n 's/^#define STELVIX_VERSION "\(.*\)"/\1/p' "$source/src/support/version.hpp")
listed=$(cd "$a" && ls)
want=$(printf '%s\n' SHA256SUMS "stelvix-$version-win64.zip" "stelvix-$version.tar.gz" \
  "stelvix_$version-2_amd64.deb" "stelvix_$version-2_arm64.deb" "stelvix_$version-2_armhf.deb")
[ "$listed" = "$want" ] || fail "the release holds: $listed"
[ "$(cd "$b" && ls)" = "$listed" ] || fail "the second release holds other files: $(cd "$b" && ls)"
for file in $listed; do
  cmp "$a/$file" "$b/$file" || fail "$file differs between the two builds"
done
(cd "$a" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check"

epoch=$(git -C "$source" log -1 --format=%ct HEAD)
stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
# The tarball: the commit's tree under stelvix-VERSION/, owned by root.
tar -tvzf "$a/stelvix-$version.tar.gz" --full-time | awk '{ print $2, $4, $5 }' | sort -u >"$first/tar"
[ "$(cat "$first/tar")" = "root/root $stamp" ] || { cat "$first/tar"; fail "the tarball's owners or times"; }
git -C "$source" ls-tree -r --name-only HEAD | sed "s|^|stelvix-$version/|" | sort >"$first/tree"
tar -tzf "$a/stelvix-$version.tar.gz" | grep -v '/$' | sort | cmp -s - "$first/tree" ||
  fail "the tarball is not the commit's tree"
# Each package: lintian finds nothing, its members are root's, of the
# commit's time, and sorted.
for deb in "$a"/*.deb; do
  tags=$(lintian --display-level '>=pedantic' "$deb" 2>&1 | grep -E '^[EWIPX]: ' || true)
  [ -z "$tags" ] || fail "lintian on $(basename "$deb"): $tags"
  members=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{ print $2, $4, $5 }' | sort -u)
  [ "$members" = "root/root $stamp" ] || fail "$(basename "$deb"): owners and times $members"
  names=$(dpkg-deb --fsys-tarfile "$deb" | tar -t)
  [ "$names" = "$(sort <<<"$names")" ] || fail "$(basename "$deb"): members not sorted"
done
# The ZIP: its members sorted, of the commit's time (UTC), without owners.
zip=$a/stelvix-$version-win64.zip
names=$(unzip -Z1 "$zip")
[ "$names" = "$(sort <<<"$names")" ] || fail "the ZIP's members are not sorted"
grep -qx "stelvix-$version-win64/stelvix.exe" <<<"$names" || fail "the ZIP holds no stelvix.exe"
times=$(TZ=UTC unzip -Z -T "$zip" | awk '/^[-d]/ { print substr($7, 1, 13) }' | sort -u)
[ "$times" = "$(date -u -d "@$epoch" '+%Y%m%d.%H%M')" ] || fail "the ZIP's times: $times"
if unzip -Z -v "$zip" | grep -q 'Unix UID/GID'; then fail "the ZIP records owners"; fi
echo "two releases of $(git -C "$source" rev-parse --short HEAD) are the same bytes:"
cat "$a/SHA256SUMS"
