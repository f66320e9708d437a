#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the build into a temporary prefix and uses the installed tree as a user would: the
# installed tavolin-cli starts, finds its template database (not the build tree's) and creates
# a project; the desktop entry and the AppStream metainfo pass their validators; the help page,
# manual page, header, pkg-config file and CMake package are in their places; tavolin-cli links
# no graphics library and hands the report to the reports program installed beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
[ -x "$BUILD_DIR/app/cli/tavolin-cli" ] || { echo "test-install: $BUILD_DIR is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "test-install: FAILED: $1" >&2; exit 1; }

cmake --install "$BUILD_DIR" --prefix "$prefix" --strip >"$work/install.log" || {
  cat "$work/install.log"
  fail "cmake --install"
}
libdir=$(cd "$prefix" && find . -name 'libodelix.so*' -type f | head -n1 | xargs dirname)
libdir=${libdir#./}
for f in bin/tavolin bin/tavolin-cli include/odelix.h "$libdir/libodelix.so" \
         "$libdir/pkgconfig/odelix.pc" share/tavolin/blank.db share/tavolin/tavolin.html \
         share/applications/org.tavolin.Tavolin.desktop \
         share/icons/hicolor/32x32/apps/org.tavolin.Tavolin.png \
         share/icons/hicolor/48x48/apps/org.tavolin.Tavolin.png \
         share/icons/hicolor/64x64/apps/org.tavolin.Tavolin.png \
         share/icons/hicolor/128x128/apps/org.tavolin.Tavolin.png \
         share/icons/hicolor/256x256/apps/org.tavolin.Tavolin.png \
         share/icons/hicolor/scalable/apps/org.tavolin.Tavolin.svg \
         libexec/tavolin/tavolin-cli-reports "$libdir/cmake/odelix/odelixConfig.cmake" \
         share/metainfo/org.tavolin.Tavolin.metainfo.xml share/man/man1/tavolin-cli.1 \
         share/man/man1/tavolin.1 share/mime/packages/org.tavolin.Tavolin.xml \
         share/tavolin/stopwords/german.txt share/tavolin/stopwords/russian.txt; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done

# The installed programs use the installed library, wherever the prefix is.
ldd "$prefix/bin/tavolin-cli" | grep libodelix | grep -q "=> $prefix/" || fail "libodelix not found from bin"
ldd "$prefix/libexec/tavolin/tavolin-cli-reports" | grep libodelix | grep -q "=> $prefix/" \
  || fail "libodelix not found from libexec"
# The command line of a server: no Qt, no graphics library.
if ldd "$prefix/bin/tavolin-cli" | grep -E -q 'libQt6|libX11|libGL|libEGL|libwayland'; then
  fail "tavolin-cli links a graphics library"
fi

# pkg-config answers for the installed tree.
includedir=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --variable=includedir odelix)
[ "$(realpath "$includedir/odelix.h")" = "$(realpath "$prefix/include/odelix.h")" ] || fail "pkg-config includedir"

"$prefix/bin/tavolin-cli" --help | grep -q '^Usage: tavolin-cli' || fail "tavolin-cli --help"

# Stripped, and no path of the build folder inside: the programs find their data from their
# own place.
build_path=$(cd "$BUILD_DIR" && pwd)
for binary in bin/tavolin bin/tavolin-cli "$libdir/libodelix.so"; do
  file -L "$prefix/$binary" | grep -q ", stripped" || fail "$binary is not stripped"
  if grep -a -q -F "$build_path" "$prefix/$binary"; then fail "$binary holds the build path"; fi
done
# Both programs name their version without opening anything; the desktop program's manual
# page names every option its --help names.
"$prefix/bin/tavolin-cli" --version | grep -q '^tavolin-cli [0-9]' || fail "tavolin-cli --version"
"$prefix/bin/tavolin" -V | grep -q '^tavolin [0-9]' || fail "tavolin -V"
for option in $("$prefix/bin/tavolin" --help | grep -o -e '--[a-z-]*' -e ' -[a-zA-Z],' | tr -d ' ,'); do
  sed 's/\\-/-/g' "$prefix/share/man/man1/tavolin.1" | grep -q -e "$option" || fail "tavolin.1 lacks $option"
done

# A project made by the installed program, with ODBC files of its own. The build tree's data
# folder is moved aside meanwhile, so the template can only come from the installed tree.
odbc="$work/odbc"
mkdir -p "$odbc" "$work/essays/good" "$work/essays/poor" "$work/essays/good-t" "$work/essays/poor-t"
printf '[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n' >"$odbc/odbcinst.ini"
: >"$odbc/odbc.ini"
: >"$odbc/user-odbc.ini"
data="$BUILD_DIR/data"
mv "$data" "$data.aside"
restore() { [ -d "$data.aside" ] && mv "$data.aside" "$data"; rm -rf "$work"; }
trap restore EXIT
status=0
(cd "$work" && env HOME="$work" XDG_CONFIG_HOME="$work/config" ODBCSYSINI="$odbc" \
  ODBCINSTINI=odbcinst.ini ODBCINI="$odbc/user-odbc.ini" \
  "$prefix/bin/tavolin-cli" new "$work/project/installed.tvl" --groups 2 \
  --train "$work/essays/good,$work/essays/poor" --trial "$work/essays/good-t,$work/essays/poor-t") \
  >"$work/new.log" 2>&1 || status=$?
mv "$data.aside" "$data"
cat "$work/new.log"
[ "$status" -eq 0 ] || fail "tavolin-cli new exited $status"
[ -s "$work/project/installed.tvl" ] || fail "no project file"
[ -s "$work/project/installed.db" ] || fail "no project database"

# The library from C and from Python, against the installed header and library only: the C
# example must build as strict C99, and both read the project's one trainsize row.
odbc_env=(env ODBCSYSINI="$odbc" ODBCINSTINI=odbcinst.ini ODBCINI="$odbc/user-odbc.ini")
cc -std=c99 -Wall -Wextra -Werror -pedantic -I"$prefix/include" examples/odelix_query.c \
  -L"$prefix/$libdir" -lodelix -Wl,-rpath,"$prefix/$libdir" -o "$work/odelix_query_c" \
  || fail "the C example does not build against the installed header"
row=$("${odbc_env[@]}" "$work/odelix_query_c" installed "SELECT g1, g2 FROM trainsize") \
  || fail "the C example failed"
[ -n "$row" ] || fail "the C example fetched no row"
pyrow=$("${odbc_env[@]}" python3 examples/odelix_query.py installed "SELECT g1, g2 FROM trainsize" \
  "$prefix/$libdir/libodelix.so.1") || fail "the ctypes example failed"
[ -n "$pyrow" ] && [ "$pyrow" = "$row" ] || fail "the ctypes example fetched '$pyrow', C '$row'"

# The installed command line hands the report to the installed reports program.
printf 'the garden has roses and tulips in the sun\n' >"$work/essays/good/a.txt"
printf 'the computer has a keyboard and a screen\n' >"$work/essays/poor/b.txt"
cp "$work/essays/good/a.txt" "$work/essays/good-t/"
cp "$work/essays/poor/b.txt" "$work/essays/poor-t/"
cli_env=(env HOME="$work" XDG_CONFIG_HOME="$work/config" "${odbc_env[@]}")
(cd "$work" && "${cli_env[@]}" "$prefix/bin/tavolin-cli" train "$work/project/installed.tvl" words) \
  >"$work/train.log" 2>&1 || { cat "$work/train.log"; fail "tavolin-cli train"; }
(cd "$work" && "${cli_env[@]}" "$prefix/bin/tavolin-cli" report "$work/project/installed.tvl" --html -) \
  >"$work/report.html" 2>"$work/report.log" || { cat "$work/report.log"; fail "tavolin-cli report"; }
grep -q '^<!DOCTYPE html>' "$work/report.html" || fail "tavolin-cli report --html - wrote no page"

# The examples built as a programmer would, against the installed CMake package.
cmake -S examples -B "$work/examples" -DCMAKE_PREFIX_PATH="$prefix" >"$work/examples.log" 2>&1 &&
  cmake --build "$work/examples" >>"$work/examples.log" 2>&1 ||
  { cat "$work/examples.log"; fail "the examples against find_package(odelix CONFIG)"; }

desktop-file-validate "$prefix/share/applications/org.tavolin.Tavolin.desktop" || fail "desktop-file-validate"
# The launcher opens project files only: a plain text file stays the editor's.
grep -q '^MimeType=application/x-tavolin-project;$' "$prefix/share/applications/org.tavolin.Tavolin.desktop" \
  || fail "the desktop entry claims more than the project type"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tavolin.Tavolin.metainfo.xml" \
  || fail "appstreamcli validate"
# The form a published build installs: homepage and the screenshots of scripts/pictures.sh.
cmake -DMETAINFO_IN=app/resources/org.tavolin.Tavolin.metainfo.xml.in \
  -DMETAINFO_OUT="$work/org.tavolin.Tavolin.metainfo.xml" -DTAVOLIN_WEB_SITE=https://tavolin.example.org/ \
  -DPROJECT_VERSION=1.0.0 -P app/resources/metainfo.cmake || fail "metainfo with screenshots"
grep -q '<image type="source" width="1024" height="768">https://tavolin.example.org/pictures/main-window.png</image>' \
  "$work/org.tavolin.Tavolin.metainfo.xml" || fail "metainfo without its screenshots"
appstreamcli validate --no-net "$work/org.tavolin.Tavolin.metainfo.xml" \
  || fail "appstreamcli validate (with screenshots)"
for picture in main-window.png chart-window.png; do
  [ -s "docs/pictures/$picture" ] || fail "docs/pictures/$picture (scripts/pictures.sh) is missing"
done
man -l "$prefix/share/man/man1/tavolin-cli.1" >/dev/null 2>&1 || fail "manual page"
echo "test-install: passed"
