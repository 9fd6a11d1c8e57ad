#!/usr/bin/env bash
# The Windows release archive as an operator gets it: made by CPack,
# unpacked, holding what it should, needing only DLLs that Windows ships,
# and running the bundled example under Wine to the expected bytes.
#   zip_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
runner=$source/tests/windows/wine_run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The bundled example's case, the default game's files filled in.
expected=$work/bundled-example
bash "$source/tests/e2e/case_folder.sh" "$source/tests/cases/bundled-example" "$expected" || exit 1
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

version=$(sed -n 's/^#define STELVIX_VERSION "\(.*\)"/\1/p' "$source/src/support/version.hpp")
name=stelvix-$version-win64
(cd "$build" && cpack -G ZIP -B "$work/package" >/dev/null) || { echo "FAIL: cpack"; exit 1; }
archive=$work/package/$name.zip
[ -f "$archive" ] || { echo "FAIL: no $name.zip"; exit 1; }
(cd "$work" && cmake -E tar xf "$archive") || { echo "FAIL: cannot unpack"; exit 1; }

listing=$(cd "$work/$name" && find . -type f | sort)
want=$(printf '%s\n' ./README.txt ./examples/kyvorath.cfg ./examples/players.idx ./examples/scores.lst \
  ./rankings.schema.json ./stelvix.exe ./stelvix.html)
[ "$listing" = "$want" ] || { fail "the archive holds:"; echo "$listing"; }
# Every line of every text file ends with CR LF (the program alone is not
# text), and the README speaks of Windows.
while IFS= read -r file; do
  [ "$file" = ./stelvix.exe ] && continue
  path=$work/$name/$file
  [ "$(grep -c $'\r$' "$path")" = "$(wc -l <"$path")" ] && [ -z "$(tail -c 1 "$path")" ] ||
    fail "$file has lines without CR LF"
done <<<"$listing"
readme=$work/$name/README.txt
grep -q schtasks "$readme" || fail "README.txt does not show how to schedule a run"
grep -q "<html" "$work/$name/stelvix.html" || fail "the manual is not HTML"
# The README lists the options as the program's --help does, line for
# line (both come from the one option table).
help_options=$("$runner" "$work/$name/stelvix.exe" --help </dev/null | tr -d '\r' |
  sed -n '/^Options:$/,/^Other words/p' | sed '1d;$d')
listed_options=$(tr -d '\r' <"$readme" | sed -n '/^Options$/,/^The JSON document/p' | grep '^  ')
[ -n "$help_options" ] && [ "$listed_options" = "$help_options" ] ||
  { fail "README.txt's options are not --help's:"; echo "$listed_options"; }

# Only DLLs of Windows itself: no libstdc++, libgcc or winpthread beside it.
dlls=$(x86_64-w64-mingw32-objdump -p "$work/$name/stelvix.exe" | sed -n 's/.*DLL Name: //p' | sort -u)
for dll in $dlls; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | api-ms-win-*) ;;
    *) fail "stelvix.exe needs $dll" ;;
  esac
done

cd "$work/$name/examples"
"$runner" ../stelvix.exe kyvorath.cfg >"$work/stdout" 2>"$work/stderr" </dev/null
status=$?
[ "$status" = "$(cat "$expected/status")" ] || fail "exit status $status"
cmp -s "$work/stdout" "$expected/stdout" || fail "standard output differs from the bundled example's"
[ -s "$work/stderr" ] && { fail "standard error:"; cat "$work/stderr"; }
# Standard error ends its lines with CR LF, as standard output does.
"$runner" ../stelvix.exe missing.cfg >/dev/null 2>"$work/stderr" </dev/null
[ -s "$work/stderr" ] && [ "$(grep -c $'\r$' "$work/stderr")" = "$(wc -l <"$work/stderr")" ] &&
  [ -z "$(tail -c 1 "$work/stderr")" ] || fail "standard error's lines do not end with CR LF: $(od -c "$work/stderr" | head -n 3)"
for file in ranking.txt ranking.ans players.idx; do
  cmp -s "$file" "$expected/out/$file" || fail "$file differs from the bundled example's"
done
exit $failed
