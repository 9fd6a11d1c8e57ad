#!/usr/bin/env bash
# Builds a release of the commit checked out in SOURCE_DIR into OUT_DIR/dist:
# the source tarball, the Debian packages for amd64, arm64 and armhf, the
# Windows ZIP, and SHA256SUMS. Everything is built from the tarball, not
# from the work tree, and comes out the same, byte for byte, wherever and
# whenever it is built, whoever builds it, under any umask:
# SOURCE_DATE_EPOCH is the commit's time, the compilers map the folders'
# paths away, and the archives' members are sorted, with the commit's time
# and root as their owner. `cmake --workflow --preset release` runs it.
#   release.sh SOURCE_DIR OUT_DIR
set -euo pipefail
source=$(cd "$1" && pwd -P)
mkdir -p "$2"
out=$(cd "$2" && pwd -P)
# The builder's locale, time zone and umask reach no byte: the files and
# folders the builds and CPack make are 0644 and 0755, as Debian's tools
# make them.
export LC_ALL=C TZ=UTC
umask 022

version=$(sed -n 's/^#define STELVIX_VERSION "\(.*\)"/\1/p' "$source/src/support/version.hpp")
commit=$(git -C "$source" rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
if [ -n "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: the work tree has changes; the release is of commit $commit alone" >&2
fi

work=$out/work
dist=$out/dist
rm -rf "$work" "$dist"
mkdir -p "$work" "$dist"
name=stelvix-$version

# The source tarball: git's archive of the commit (members in the tree's
# order, the commit's time, owner root), compressed without a name or time.
git -C "$source" archive --format=tar --prefix="$name/" "$commit" | gzip -9n >"$dist/$name.tar.gz"
mkdir "$work/src"
tar -xzpf "$dist/$name.tar.gz" -C "$work/src" --no-same-owner
tree=$work/src/$name

# Builds the program of one system from the tarball's tree. The paths of
# the tree and of the build folders never reach the binaries.
build() { # folder, extra cmake arguments...
  local folder=$work/$1
  shift
  cmake -S "$tree" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$tree=. -ffile-prefix-map=$work=." "$@" >/dev/null
  cmake --build "$folder" >/dev/null
}

# The Debian packages: CPack takes SOURCE_DATE_EPOCH for every time in
# them, root for every owner, and the members in sorted order.
for arch in amd64 arm64 armhf; do
  case $arch in
    amd64) toolchain=() ;;
    arm64) toolchain=("-DCMAKE_TOOLCHAIN_FILE=$tree/cmake/aarch64-linux-gnu.cmake") ;;
    armhf) toolchain=("-DCMAKE_TOOLCHAIN_FILE=$tree/cmake/arm-linux-gnueabihf.cmake") ;;
  esac
  build "$arch" "${toolchain[@]}"
  (cd "$work/$arch" && cpack -G DEB -B "$work/$arch/package" >/dev/null)
  cp "$work/$arch/package/"stelvix_*.deb "$dist/"
done

# The Windows ZIP: the install tree under stelvix-VERSION-win64/, every
# member with the commit's time and fixed modes, sorted, without the
# owners and times of the build machine (zip -X). The PE header gets no
# time of its own.
build windows "-DCMAKE_TOOLCHAIN_FILE=$tree/cmake/mingw-w64.cmake" \
  "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp"
zip_name=$name-win64
stage=$work/windows-stage
cmake --install "$work/windows" --prefix "$stage/$zip_name" --strip >/dev/null
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/$zip_name/stelvix.exe"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find "$zip_name" | sort | zip -X -q "$dist/$zip_name.zip" -@)

(cd "$dist" && sha256sum -- * >SHA256SUMS)
echo "release $version of $commit in $dist:"
cat "$dist/SHA256SUMS"
