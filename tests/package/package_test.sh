#!/usr/bin/env bash
# Builds a release build of its own (the package operators get, not the
# sanitized test build) with a plain Release configure, installs it into a
# temporary prefix, checks the installed manual page with mandoc and groff,
# builds the Debian package, runs lintian on it and fails on any tag, checks
# its file list, and runs the binary from an unpacked copy on the example.
#   package_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build="$work/build"

cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
cmake --install "$build" --prefix "$work/prefix" >/dev/null
test -x "$work/prefix/bin/stelvix"

manual="$work/prefix/share/man/man1/stelvix.1.gz"
lint=$(mandoc -Tlint -W warning "$manual" 2>&1 || true)
groffed=$(zcat "$manual" | groff -man -ww -z 2>&1 || true)
if [ -n "$lint$groffed" ]; then
  echo "the installed manual page has warnings:"; echo "$lint"; echo "$groffed"; exit 1
fi

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
# Every tag fails, pedantic ones included; overrides live in packaging/.
tags=$(lintian --display-level '>=pedantic' "$deb" 2>&1 | grep -E '^[EWIPX]: ' || true)
if [ -n "$tags" ]; then
  echo "lintian:"; echo "$tags"; exit 1
fi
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
if [ "$listed" != "$expected" ]; then
  echo "unexpected package contents:"; echo "$listed"; exit 1
fi
test "$(dpkg-deb -f "$deb" Package)" = stelvix
test "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^#define STELVIX_VERSION "\(.*\)"/\1/p' "$source/src/support/version.hpp")-2"
# The description lists the options as the program's --help does, line
# for line (both come from the one option table).
help_options=$("$build/stelvix" --help | sed -n '/^Options:$/,/^Other words/p' | sed '1d;$d')
described=$(dpkg-deb -f "$deb" Description | sed -n 's/^ \(  .*\)$/\1/p')
[ -n "$help_options" ] && [ "$described" = "$help_options" ] ||
  { echo "the description's options are not --help's:"; echo "$described"; exit 1; }
# /etc/default/stelvix is a conffile, and says how to quote an instance name.
[ "$(dpkg-deb -I "$deb" conffiles)" = /etc/default/stelvix ] || { echo "conffiles: $(dpkg-deb -I "$deb" conffiles)"; exit 1; }
grep -q 'x2d' "$work/prefix/etc/default/stelvix" || { echo "/etc/default/stelvix says nothing of \\x2d"; exit 1; }
[[ $(dpkg-deb -f "$deb" Depends) == "libc6 (>= "* ]] || { echo "Depends not computed"; exit 1; }
# The C library alone: every other library costs start-up time and memory.
needed=$(readelf -d "$build/stelvix" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ "$needed" = libc.so.6 ] || { echo "the program needs more than the C library: $needed"; exit 1; }

dpkg-deb -x "$deb" "$work/unpacked"
mkdir "$work/run"
find "$work"/unpacked/usr/share/doc/stelvix/examples -maxdepth 1 -type f -exec cp {} "$work/run/" \;
(cd "$work/run" && "$work/unpacked/usr/bin/stelvix" kyvorath.cfg >console.out)
grep -q "Stelvix Version 1.1" "$work/run/console.out"
cmp <(tail -c "$(stat -c %s "$work/run/ranking.txt")" "$work/run/console.out") "$work/run/ranking.txt"
test "$(wc -l <"$work/run/ranking.txt")" -eq $((36 + 3 * 12))
# The units as the package installs them, for two games, in /srv/kyvorath
# and /srv/orion, each with its own options and web folder (an instance
# file and a drop-in): systemd-analyze finds nothing to say, and rates each
# service safe (at most 1.0), its user from the package's sysusers file.
units=$work/unpacked/usr/lib/systemd/system
mkdir -p "$work/instances" "$work/unpacked/etc/stelvix" "$work/unpacked/var/www/kyvorath" "$work/unpacked/var/www/orion"
mkdir -p "$work/unpacked/etc/default"
echo 'stelvix:x:990:990:Kyvorath rankings:/nonexistent:/usr/sbin/nologin' >"$work/unpacked/etc/passwd"
echo 'stelvix:x:990:' >"$work/unpacked/etc/group"
echo 'STELVIX_OPTIONS="--history=history.csv"' >"$work/unpacked/etc/default/stelvix"
for game in kyvorath orion; do
  instance=srv-$game
  for unit in service timer; do
    cp "$units/stelvix@.$unit" "$work/instances/stelvix@$instance.$unit"
  done
  cp "$units/stelvix-post@.service" "$work/instances/stelvix-post@$instance.service"
  sed -i "s|/usr/libexec/stelvix/|$work/unpacked/usr/libexec/stelvix/|" "$work/instances/stelvix-post@$instance.service"
  cp "$work/unpacked/usr/share/doc/stelvix/examples/systemd/stelvix@.path" "$work/instances/stelvix@$instance.path"
  # The program where the package was unpacked stands in for /usr/bin/stelvix.
  sed -i "s|/usr/bin/stelvix|$work/unpacked/usr/bin/stelvix|" "$work/instances/stelvix@$instance.service"
  printf 'STELVIX_CONFIG=%s.cfg\nSTELVIX_GAME_OPTIONS="--html=/var/www/%s/rankings.html"\n' "$game" "$game" \
    >"$work/unpacked/etc/stelvix/$instance.conf"
  mkdir -p "$work/instances/stelvix@$instance.service.d"
  printf '[Service]\nReadWritePaths=/var/www/%s\n' "$game" >"$work/instances/stelvix@$instance.service.d/web.conf"
  verified=$(cd "$work/instances" && MANPATH="$work/unpacked/usr/share/man" \
    systemd-analyze verify "stelvix@$instance.service" "stelvix@$instance.timer" "stelvix@$instance.path" \
      "stelvix-post@$instance.service" 2>&1) ||
    { echo "systemd-analyze verify failed for $instance:"; echo "$verified"; exit 1; }
  [ -z "$verified" ] || { echo "systemd-analyze verify says for $instance:"; echo "$verified"; exit 1; }
  rating=$(systemd-analyze security --offline=true --root="$work/unpacked" "stelvix@$instance.service" 2>&1 |
    sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
  [ -n "$rating" ] && awk "BEGIN { exit !($rating <= 1.0) }" ||
    { echo "stelvix@$instance.service is rated ${rating:-unrated}, not at most 1.0"; exit 1; }
  # The posting unit has the network and nothing more.
  posting=$(systemd-analyze security --offline=true --root="$work/unpacked" "stelvix-post@$instance.service" 2>&1 |
    sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
  [ -n "$posting" ] && awk "BEGIN { exit !($posting <= 2.0) }" ||
    { echo "stelvix-post@$instance.service is rated ${posting:-unrated}, not at most 2.0"; exit 1; }
done
# A run that succeeds starts the posting unit of its instance; the posting
# unit reads the webhook only as a credential, and starts only where it is.
grep -qx 'OnSuccess=stelvix-post@%i.service' "$units/stelvix@.service" || { echo "the ranking unit starts no post"; exit 1; }
grep -qx 'LoadCredential=webhook:/etc/stelvix/%i.webhook' "$units/stelvix-post@.service" || { echo "no webhook credential"; exit 1; }
grep -qx 'ConditionPathExists=/etc/stelvix/%i.webhook' "$units/stelvix-post@.service" || { echo "the post starts without a webhook"; exit 1; }
# The service names the configuration the examples use, unless the
# instance's own file names another; the start has a time limit.
grep -qx 'Environment=STELVIX_CONFIG=kyvorath.cfg' "$units/stelvix@.service" || { echo "the unit's configuration is not kyvorath.cfg"; exit 1; }
grep -qx 'EnvironmentFile=-/etc/stelvix/%i.conf' "$units/stelvix@.service" || { echo "no instance file"; exit 1; }
grep -q '^ExecStart=.* ${STELVIX_CONFIG} $STELVIX_OPTIONS $STELVIX_GAME_OPTIONS$' "$units/stelvix@.service" || { echo "ExecStart ignores the instance"; exit 1; }
grep -q '^TimeoutStartSec=' "$units/stelvix@.service" || { echo "no start timeout"; exit 1; }
test -f "$work/unpacked/usr/share/doc/stelvix/examples/kyvorath.cfg"
grep -q '^u stelvix ' "$work/unpacked/usr/lib/sysusers.d/stelvix.conf" || { echo "no user for the service"; exit 1; }

echo "package ok: $(basename "$deb"), service exposure $rating, posting $posting"
