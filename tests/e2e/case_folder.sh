#!/usr/bin/env bash
# Lays out a case folder as the runner reads it, into a new folder: a folder
# as it is, or, when it has a file named "default", the default game
# (tests/cases/_default) with the folder's own files over it, less the
# default's files that "default" names, one a line (in/players.idx for a
# first run, args for no arguments). A file or folder of the case replaces
# whatever the default has at its name.
#   case_folder.sh CASE_DIR INTO
set -eu
case_dir=${1%/}
into=$2
default_dir=$(cd "$(dirname "$0")/../cases/_default" && pwd)

if [ ! -f "$case_dir/default" ]; then
  cp -a "$case_dir" "$into"
  exit 0
fi
cp -a "$default_dir" "$into"
while IFS= read -r name || [ -n "$name" ]; do
  [ -n "$name" ] || continue
  case /$name/ in
    *//* | */../* | */./*)
      echo "$case_dir/default: $name is no name of a file of the default game" >&2
      exit 1
      ;;
  esac
  if [ ! -e "$into/$name" ]; then
    echo "$case_dir/default: the default game has no $name" >&2
    exit 1
  fi
  if [ -e "$case_dir/$name" ]; then
    echo "$case_dir/default: $name is the case's own" >&2
    exit 1
  fi
  rm -rf "${into:?}/$name"
done <"$case_dir/default"
# The case's own files and links, each over what the default has at its
# name or at a folder on its way.
while IFS= read -r -d '' name; do
  name=${name#./}
  [ "$name" != default ] || continue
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
  cp -a "$case_dir/$name" "$into/$name"
done < <(cd "$case_dir" && find . ! -type d -print0)
# A folder the case left without a file is no folder (git keeps none).
find "$into" -mindepth 1 -type d -empty -delete
