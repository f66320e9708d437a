#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the project's dependencies from Debian's packages, per purpose:
#   bash scripts/install-deps.sh [all|demo|build|npm]     (or TAVOLIN_DEPS=...)
# "demo" is what building the two programs and the library and running the demo need (compiler,
# CMake, Qt, unixODBC, the SQLite driver, npm for the corpus): "build" and "npm" are its two
# parts, which the demo installs one after the other so that it compiles while npm installs.
# "all", the default, adds the tests' and benchmarks' tools: gtest, both database servers and
# their drivers, Xvfb, clang for the fuzz targets, packaging and document checkers.
# Idempotent: when everything is present it only checks and returns.
# TAVOLIN_APT_STAMP names a file that marks the package lists as updated: the first call that
# installs anything updates them and makes the file, later calls with the same file do not
# update again.
set -euo pipefail

purpose="${1:-${TAVOLIN_DEPS:-all}}"
case "$purpose" in
  all | demo | build | npm) ;;
  *) echo "usage: bash scripts/install-deps.sh [all|demo|build|npm]" >&2; exit 2 ;;
esac

demo_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  unixodbc unixodbc-dev odbcinst libsqliteodbc sqlite3 nettle-dev
  libicu-dev libstemmer-dev libzip-dev libxml2-dev libpoppler-cpp-dev liblingua-stopwords-perl
)

packages=(
  build-essential cmake pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # Qt Charts' CMake package needs Qt OpenGL's, which qt6-charts-dev does not pull in.
  qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  unixodbc unixodbc-dev odbcinst libsqliteodbc sqlite3 time nettle-dev
  odbc-postgresql postgresql odbc-mariadb mariadb-server mariadb-client
  # The three-node cluster of scripts/test-cluster.sh: Galera, and rsync for its state transfer.
  galera-4 rsync
  # Text in every language: Snowball's stemmers, the stop-word lists, the document readers, and
  # the outside writers that make the documents the tests read (stemwords checks the stems).
  libicu-dev libstemmer-dev libstemmer-tools libzip-dev libxml2-dev libpoppler-cpp-dev
  liblingua-stopwords-perl pandoc ghostscript qpdf
  xvfb xauth
  # Walking the desktop program as a user and looking at the HTML report: a window manager,
  # key and pointer input, screenshots, and a browser that prints to PDF.
  openbox xdotool imagemagick chromium fonts-dejavu-core
  # The calibration tests check the Brier score and the reliability curve against scikit-learn.
  python3 python3-sklearn
  poppler-utils desktop-file-utils appstream
  # app/resources/icons/make-icons.sh: the icon sizes drawn from the scalable one.
  librsvg2-bin
  dpkg-dev debhelper lintian file
  # scripts/test-debian.sh: the clean chroot of the package build.
  debootstrap
)
case "$purpose" in
  demo | build) packages=("${demo_packages[@]}") ;;
  npm) packages=() ;;
esac
# The demo fetches its corpus through npm; a machine with Node.js from elsewhere keeps it.
if [ "$purpose" != build ] && ! command -v npm >/dev/null 2>&1; then packages+=(nodejs npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# Another installer (a second checkout, a package tool) may hold the lock: wait for it.
if [ -z "${TAVOLIN_APT_STAMP:-}" ] || [ ! -e "$TAVOLIN_APT_STAMP" ]; then
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq </dev/null
  if [ -n "${TAVOLIN_APT_STAMP:-}" ]; then : >"$TAVOLIN_APT_STAMP"; fi
fi
$SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
