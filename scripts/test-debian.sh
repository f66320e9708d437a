#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages as a Debian builder would: in a clean chroot of this machine's
# release made by debootstrap (minbase), which gets only build-essential and the source's
# Build-Depends, then dpkg-buildpackage -us -uc on a copy of the working tree. Then:
#  - lintian finds no error and no warning;
#  - each package unpacked with dpkg -x holds its files; the programs start and report the
#    changelog's version; binaries are stripped and hold no path of the build folder;
#  - in a second clean chroot, apt-get install --simulate of tavolin-cli pulls no graphics
#    stack (no X11, GL, Wayland or Qt Widgets library);
#  - the odelix development package works from CMake (find_package) and pkg-config.
# The pristine chroot is kept in TAVOLIN_CHROOT_CACHE (/var/cache/tavolin-chroot) and reused;
# each run works on copies of it. Needs root (chroot, mount).
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "test-debian: FAILED: $1" >&2; exit 1; }
for tool in debootstrap lintian dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
[ "$(id -u)" -eq 0 ] || fail "the chroot build needs root"

suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
cache=${TAVOLIN_CHROOT_CACHE:-/var/cache/tavolin-chroot}
base="$cache/$suite-minbase"
mkdir -p "$cache"
if [ ! -x "$base/usr/bin/apt-get" ]; then
  echo "test-debian: making a $suite chroot in $base (once)" >&2
  rm -rf "$base.new"
  debootstrap --variant=minbase "$suite" "$base.new" >"$cache/debootstrap.log" 2>&1 || {
    tail -n 30 "$cache/debootstrap.log"
    fail "debootstrap"
  }
  mv "$base.new" "$base"
fi

# A folder of this run's own: two checkouts testing at once must not remove each other's.
work=$(mktemp -d "${TMPDIR:-/tmp}/tavolin-debian-XXXXXX")
mounts=()
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh copy of the pristine chroot, able to reach the package archive.
new_root() {
  cp -a "$base" "$1"
  cp /etc/resolv.conf "$1/etc/resolv.conf"
  mount -t proc proc "$1/proc"
  mounts+=("$1/proc")
}
in_root() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

build="$work/build-root"
new_root "$build"
mkdir -p "$build/build/tavolin"
git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$build/build/tavolin"
{
  in_root "$build" apt-get update -qq &&
    in_root "$build" apt-get install -y -qq --no-install-recommends build-essential ccache &&
    in_root "$build" apt-get build-dep -y -qq ./build/tavolin
} </dev/null >"$work/deps.log" 2>&1 || {
  tail -n 40 "$work/deps.log"
  fail "the build dependencies do not install in a clean chroot"
}

# ccache's objects stay with the chroot cache, so a second run compiles little.
mkdir -p "$cache/ccache" "$build/ccache"
mount --bind "$cache/ccache" "$build/ccache"
mounts+=("$build/ccache")
extra="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
in_root "$build" /bin/sh -c "cd /build/tavolin && CCACHE_DIR=/ccache CCACHE_BASEDIR=/build \
  CCACHE_NOHASHDIR=true DEB_BUILD_OPTIONS=parallel=${BUILD_JOBS:-$(nproc)} \
  TAVOLIN_CMAKE_EXTRA='$extra' dpkg-buildpackage -us -uc" </dev/null >"$work/build.log" 2>&1 || {
  tail -n 60 "$work/build.log"
  fail "dpkg-buildpackage in a clean chroot"
}
out="$work/out"
mkdir -p "$out"
find "$build/build" -maxdepth 1 -type f -exec mv -t "$out" {} +

changes=$(ls "$out"/tavolin_*.changes)
lintian --fail-on error,warning --tag-display-limit 0 "$changes" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log"
  fail "lintian reports errors or warnings"
}

root="$work/root"
mkdir -p "$root"
for package in tavolin tavolin-cli tavolin-reports libodelix1 libodelix-dev; do
  deb=$(ls "$out/${package}_"*.deb 2>/dev/null | head -n1)
  [ -n "$deb" ] || fail "no package $package"
  dpkg -x "$deb" "$root"
done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in usr/bin/tavolin usr/bin/tavolin-cli usr/libexec/tavolin/tavolin-cli-reports \
         usr/include/odelix.h "usr/lib/$multiarch/libodelix.so.1" "usr/lib/$multiarch/libodelix.so" \
         "usr/lib/$multiarch/pkgconfig/odelix.pc" "usr/lib/$multiarch/cmake/odelix/odelixConfig.cmake" \
         usr/share/doc/libodelix-dev/odelix.md.gz usr/share/doc/libodelix-dev/examples/odelix_query.c \
         usr/share/doc/tavolin-cli/cli.md.gz usr/share/doc/tavolin-cli/json.md \
         usr/share/tavolin/blank.db usr/share/tavolin/tavolin.html \
         usr/share/applications/org.tavolin.Tavolin.desktop \
         usr/share/icons/hicolor/scalable/apps/org.tavolin.Tavolin.svg \
         usr/share/icons/hicolor/256x256/apps/org.tavolin.Tavolin.png \
         usr/share/mime/packages/org.tavolin.Tavolin.xml \
         usr/share/metainfo/org.tavolin.Tavolin.metainfo.xml; do
  [ -e "$root/$f" ] || [ -e "$root/$f.gz" ] || fail "$f is in no package"
done

export LD_LIBRARY_PATH="$root/usr/lib/$multiarch"
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
[ "$("$root/usr/bin/tavolin-cli" --version)" = "tavolin-cli $version" ] || fail "tavolin-cli --version"
[ "$("$root/usr/bin/tavolin" --version)" = "tavolin $version" ] || fail "tavolin --version"
grep -q "^Version: $version\$" "$root/usr/lib/$multiarch/pkgconfig/odelix.pc" || fail "odelix.pc's version"
grep -q "PACKAGE_VERSION \"$version\"" "$root/usr/lib/$multiarch/cmake/odelix/odelixConfigVersion.cmake" \
  || fail "the CMake package's version"

for binary in "$root/usr/bin/tavolin" "$root/usr/bin/tavolin-cli" \
              "$root/usr/libexec/tavolin/tavolin-cli-reports" "$root/usr/lib/$multiarch/libodelix.so.1"; do
  file -L "$binary" | grep -q ", stripped" || fail "$binary is not stripped"
  if grep -a -q -e "/build/tavolin" "$binary"; then fail "$binary holds the build folder's path"; fi
done

# The command line on a server: installed into a clean chroot, it brings no graphics stack.
plain="$work/plain-root"
new_root "$plain"
cp "$out"/tavolin-cli_*.deb "$out"/libodelix1_*.deb "$plain/tmp/"
{ in_root "$plain" apt-get update -qq &&
  in_root "$plain" /bin/sh -c 'apt-get install --simulate /tmp/tavolin-cli_*.deb /tmp/libodelix1_*.deb'
} </dev/null >"$work/simulate.log" 2>&1 || {
  cat "$work/simulate.log"
  fail "tavolin-cli does not install in a clean chroot"
}
# The PDF reader (poppler) brings the font libraries fontconfig and freetype: they draw nothing
# on a screen and pull in no display stack, so they may come.
graphics='^Inst (libx11|libxcb|libxext|libxkb|libgl[1x]|libegl|libgbm|libdrm|libwayland|libvulkan|mesa|libllvm|libqt6(widgets|gui|opengl))'
if grep -E "$graphics" "$work/simulate.log"; then fail "tavolin-cli pulls graphics libraries"; fi
grep -q '^Inst tavolin-cli ' "$work/simulate.log" || { cat "$work/simulate.log"; fail "no tavolin-cli in the simulation"; }

# The development package from a programmer's side, in the same clean chroot: installed with
# a compiler and CMake only, it brings what its header needs, and the examples build with
# CMake's find_package and with pkg-config.
cp "$out"/libodelix-dev_*.deb "$plain/tmp/"
in_root "$plain" /bin/sh -c 'apt-get install -y -qq --no-install-recommends gcc g++ cmake make \
    pkgconf /tmp/libodelix1_*.deb /tmp/libodelix-dev_*.deb &&
  cmake -S /usr/share/doc/libodelix-dev/examples -B /tmp/examples >/dev/null &&
  cmake --build /tmp/examples >/dev/null &&
  cc -std=c99 -Werror $(pkg-config --cflags odelix) -o /tmp/query_c \
    /usr/share/doc/libodelix-dev/examples/odelix_query.c $(pkg-config --libs odelix)' \
  </dev/null >"$work/dev.log" 2>&1 || {
  cat "$work/dev.log"
  fail "the odelix development package"
}
echo "test-debian: passed"
