#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages as a packager would (dpkg-buildpackage -us -uc on a copy of the
# working tree), checks them with lintian (no errors), and unpacks each with dpkg -x: the
# four packages hold their files, the unpacked programs start and report their version, the
# binaries are stripped and hold no path of the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "test-debian: FAILED: $1" >&2; exit 1; }
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

# A fixed folder, so that ccache finds the last build's objects again.
work=${TMPDIR:-/tmp}/tavolin-debian
rm -rf "$work"
mkdir -p "$work/tavolin"
trap 'rm -rf "$work"' EXIT
git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$work/tavolin"

extra=""
if command -v ccache >/dev/null; then
  extra="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  export CCACHE_BASEDIR="$work" CCACHE_NOHASHDIR=true
fi
(cd "$work/tavolin" &&
  DEB_BUILD_OPTIONS="parallel=${BUILD_JOBS:-$(nproc)}" TAVOLIN_CMAKE_EXTRA="$extra" \
    dpkg-buildpackage -us -uc >"$work/build.log" 2>&1) || {
  tail -n 60 "$work/build.log"
  fail "dpkg-buildpackage"
}

changes=$(ls "$work"/tavolin_*.changes)
lintian --fail-on error --no-tag-display-limit "$changes" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log"
  fail "lintian reports errors"
}

root="$work/root"
mkdir -p "$root"
for package in tavolin tavolin-cli libodelix1 libodelix-dev; do
  deb=$(ls "$work/${package}_"*.deb 2>/dev/null | head -n1)
  [ -n "$deb" ] || fail "no package $package"
  dpkg -x "$deb" "$root"
done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in usr/bin/tavolin usr/bin/tavolin-cli usr/include/odelix.h \
         "usr/lib/$multiarch/libodelix.so.1" "usr/lib/$multiarch/libodelix.so" \
         "usr/lib/$multiarch/pkgconfig/odelix.pc" usr/share/tavolin/blank.db \
         usr/share/tavolin/tavolin.html usr/share/applications/org.tavolin.Tavolin.desktop \
         usr/share/mime/packages/org.tavolin.Tavolin.xml \
         usr/share/metainfo/org.tavolin.Tavolin.metainfo.xml; do
  [ -e "$root/$f" ] || fail "$f is in no package"
done

export LD_LIBRARY_PATH="$root/usr/lib/$multiarch"
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
[ "$("$root/usr/bin/tavolin-cli" --version)" = "tavolin-cli $version" ] || fail "tavolin-cli --version"
[ "$("$root/usr/bin/tavolin" --version)" = "tavolin $version" ] || fail "tavolin --version"

for binary in "$root/usr/bin/tavolin" "$root/usr/bin/tavolin-cli" "$root/usr/lib/$multiarch/libodelix.so.1"; do
  file -L "$binary" | grep -q ", stripped" || fail "$binary is not stripped"
  if grep -a -q -e "$work" "$binary"; then fail "$binary holds the build folder's path"; fi
done
echo "test-debian: passed"
