#!/usr/bin/env bash
# The layout of case folders (case_folder.sh) on a small tree of its own: the
# default game, then the parts a case names in their order, then the case,
# each taking away what its "without" names and laying its files over the
# rest; and the names it refuses, so that no name of a case or a part
# reaches outside the folder being laid out.
#   case_folder_test.sh
set -u
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/e2e" "$tree/cases"
cp "$(dirname "$0")/case_folder.sh" "$tree/e2e/"
cases=$tree/cases
outside=$tree/outside
failed=0
fail() { echo "FAIL: $*"; failed=1; }

put() { # file, text
  mkdir -p "$(dirname "$1")"
  printf '%s' "$2" >"$1"
}
# The laid-out folder's entries, one "name=text" or "name->target" a line.
listing() {
  (cd "$1" && find . ! -type d | LC_ALL=C sort | while IFS= read -r name; do
    if [ -L "$name" ]; then echo "${name#./}->$(readlink "$name")"
    else echo "${name#./}=$(cat "$name")"; fi
  done)
}
lays_out() { # case, expected listing
  rm -rf "$tree/laid"
  if ! bash "$tree/e2e/case_folder.sh" "$cases/$1" "$tree/laid" 2>"$tree/err"; then
    fail "$1: refused: $(cat "$tree/err")"
    return
  fi
  [ "$(listing "$tree/laid")" = "$2" ] || fail "$1: laid out as $(listing "$tree/laid")"
}
refuses() { # case, words of the complaint
  rm -rf "$tree/laid"
  if bash "$tree/e2e/case_folder.sh" "$cases/$1" "$tree/laid" 2>"$tree/err"; then
    fail "$1: laid out"
  elif ! grep -qF "$2" "$tree/err"; then
    fail "$1: said $(cat "$tree/err")"
  fi
  [ "$(cat "$outside/victim")" = kept ] || fail "$1: a file outside the tree went"
}

put "$outside/victim" kept
put "$cases/_default/args" 'game.cfg'
put "$cases/_default/status" 0
put "$cases/_default/in/game.cfg" cfg
put "$cases/_default/in/scores.lst" default-listing
put "$cases/_default/in/players.idx" index
put "$cases/_default/out/players.idx.lock" ''
put "$cases/_parts/first/in/scores.lst" first-listing
put "$cases/_parts/first/without" $'in/players.idx\n'
put "$cases/_parts/second/in/scores.lst" second-listing
put "$cases/_parts/second/stdout" second-out
ln -s "$outside" "$cases/_parts/second/in/away"

# The default alone, then parts in the order named, then the case's own.
put "$cases/plain/stdout" own
lays_out plain "$(printf '%s\n' args=game.cfg in/game.cfg=cfg in/players.idx=index \
  in/scores.lst=default-listing out/players.idx.lock= status=0 stdout=own)"
put "$cases/layered/parts" $'first\nsecond\n'
put "$cases/layered/without" $'out\nin/away\n'
put "$cases/layered/status" 1
lays_out layered "$(printf '%s\n' args=game.cfg in/game.cfg=cfg \
  in/scores.lst=second-listing status=1 stdout=second-out)"
put "$cases/reversed/parts" $'second\nfirst\n'
put "$cases/reversed/without" $'args\nin/away\n'
lays_out reversed "$(printf '%s\n' in/game.cfg=cfg in/scores.lst=first-listing \
  out/players.idx.lock= status=0 stdout=second-out)"
# A file of the case over a folder, a folder over a file, a file in place
# of a link on the way, which is taken away, not followed.
put "$cases/shapes/out" file
put "$cases/shapes/in/players.idx/.keep" ''
put "$cases/shapes/in/away/victim" mine
put "$cases/shapes/parts" second
put "$cases/shapes/without" $'stdout\n'
lays_out shapes "$(printf '%s\n' args=game.cfg in/away/victim=mine in/game.cfg=cfg \
  in/players.idx/.keep= in/scores.lst=second-listing out=file status=0)"
[ "$(cat "$outside/victim")" = kept ] || fail "shapes: wrote through the part's link"
# A folder left without a file is no folder, as git would have it.
put "$cases/emptied/without" $'in/game.cfg\nin/scores.lst\nin/players.idx\n'
lays_out emptied "$(printf '%s\n' args=game.cfg out/players.idx.lock= status=0)"
[ ! -e "$tree/laid/in" ] || fail "emptied: an empty in/ is left"

# Names that would leave the laid-out folder, or name nothing laid out.
for name in ../outside/victim /outside in/../../outside/victim ./in 'in//game.cfg' in/.; do
  put "$cases/escape/without" "$name"
  refuses escape "is no name of a laid-out file"
done
put "$cases/through-link/parts" second
put "$cases/through-link/without" in/away/victim
refuses through-link "nothing laid out before has in/away/victim"
put "$cases/missing/without" in/none
refuses missing "nothing laid out before has in/none"
put "$cases/own/without" in/game.cfg
put "$cases/own/in/game.cfg" mine
refuses own "in/game.cfg is the layer's own"
for name in ../_default _default 'first/../second' Second; do
  put "$cases/bad-part/parts" "$name"
  refuses bad-part "is no name of a shared part"
done
put "$cases/no-part/parts" third
refuses no-part "there is no shared part third"
put "$cases/_parts/nested/parts" first
put "$cases/nesting/parts" nested
refuses nesting "a part builds on no other part"
put "$cases/old/default" in/players.idx
refuses old "every case builds on the default game"

exit $failed
