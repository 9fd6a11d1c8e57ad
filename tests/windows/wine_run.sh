#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in a Wine prefix of the
# tests' own (never the user's ~/.wine). The first start makes the prefix;
# runs that start together wait for it instead of making it twice.
set -u
export WINEPREFIX=${STELVIX_WINEPREFIX:-${TMPDIR:-/tmp}/stelvix-wine-$(id -u)}
export WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/.ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ready" ]; then
      # Without a display wineboot complains, yet the prefix is made.
      wineboot --init >/dev/null 2>&1
      mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/.ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
