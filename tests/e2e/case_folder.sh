#!/usr/bin/env bash
# Lays out a case folder as the runner reads it, into a new folder. Every
# case builds on the default game, tests/cases/_default; over it come the
# shared parts the case names in its file "parts", one a line, each the
# folder tests/cases/_parts/NAME; over them the case's own files. Each
# layer, part or case, first takes away what its file "without" names, one
# a line, of the files laid out before it (in/players.idx for a first run,
# args for no arguments), then lays its own files over the rest: a file or
# link replaces whatever is at its name or at a folder on its way.
#   case_folder.sh CASE_DIR INTO
set -eu
case_dir=${1%/}
into=$2
cases=$(cd "$(dirname "$0")/../cases" && pwd)

fail() {
  echo "$*" >&2
  exit 1
}

# Takes away, from what is laid out, each name the layer's "without" gives.
# A name is a path under the laid-out folder that runs through real folders
# only, so no name can reach outside it.
take_away() { # layer
  local layer=$1 name part step
  [ -f "$layer/without" ] || return 0
  while IFS= read -r name || [ -n "$name" ]; do
    [ -n "$name" ] || continue
    case /$name/ in
      *//* | */../* | */./*) fail "$layer/without: $name is no name of a laid-out file" ;;
    esac
    part=$into
    IFS=/ read -r -a steps <<<"$(dirname "$name")"
    for step in "${steps[@]}"; do
      [ "$step" != . ] || continue
      part=$part/$step
      if [ ! -d "$part" ] || [ -L "$part" ]; then
        fail "$layer/without: nothing laid out before has $name"
      fi
    done
    [ -e "$into/$name" ] || [ -L "$into/$name" ] || fail "$layer/without: nothing laid out before has $name"
    if [ -e "$layer/$name" ] || [ -L "$layer/$name" ]; then
      fail "$layer/without: $name is the layer's own"
    fi
    rm -rf "${into:?}/$name"
  done <"$layer/without"
}

# Lays the layer's own files and links over what is laid out, each over
# what is at its name or at a folder on its way.
lay_over() { # layer
  local layer=$1 name part step
  while IFS= read -r -d '' name; do
    name=${name#./}
    case $name in parts | without) continue ;; esac
    part=$into
    IFS=/ read -r -a steps <<<"$(dirname "$name")"
    for step in "${steps[@]}"; do
      [ "$step" != . ] || continue
      part=$part/$step
      if [ -e "$part" ] && [ ! -d "$part" ] || [ -L "$part" ]; then
        rm -f "$part"
      fi
    done
    rm -rf "${into:?}/$name"
    mkdir -p "$(dirname "$into/$name")"
    cp -a "$layer/$name" "$into/$name"
  done < <(cd "$layer" && find . ! -type d -print0)
}

[ ! -e "$case_dir/default" ] ||
  fail "$case_dir/default: every case builds on the default game; name what it does without in \"without\""
layers=()
if [ -f "$case_dir/parts" ]; then
  while IFS= read -r name || [ -n "$name" ]; do
    [ -n "$name" ] || continue
    [[ $name =~ ^[a-z0-9][a-z0-9-]*$ ]] || fail "$case_dir/parts: $name is no name of a shared part"
    [ -d "$cases/_parts/$name" ] || fail "$case_dir/parts: there is no shared part $name"
    [ ! -e "$cases/_parts/$name/parts" ] || fail "$cases/_parts/$name/parts: a part builds on no other part"
    layers+=("$cases/_parts/$name")
  done <"$case_dir/parts"
fi
layers+=("$case_dir")

cp -a "$cases/_default" "$into"
for layer in "${layers[@]}"; do
  take_away "$layer"
  lay_over "$layer"
done
# A folder the layers left without a file is no folder (git keeps none).
find "$into" -mindepth 1 -type d -empty -delete
