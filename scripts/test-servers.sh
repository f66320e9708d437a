#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs the server cases against throw-away PostgreSQL and MariaDB servers (scripts/servers.sh):
# the library's cases on each driver, the program's whole flow and concurrent training on each
# engine, and the project dialog's server kinds. Everything started is stopped and removed at the end, on failure too. When a
# server cannot be started its cases still run and report themselves skipped, with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
source scripts/servers.sh
trap stop_servers EXIT

for bin in test_odelix test_cli; do
  if [ ! -x "$BUILD_DIR/tests/$bin" ]; then
    echo "test-servers: $BUILD_DIR/tests/$bin is not built" >&2
    exit 1
  fi
done

start_postgres || echo "test-servers: no PostgreSQL server - its cases are SKIPPED" >&2
start_mariadb || echo "test-servers: no MariaDB server - its cases are SKIPPED" >&2

"$BUILD_DIR/tests/test_odelix" --gtest_filter='*Postgres*:*Mariadb*' --gtest_brief=0
"$BUILD_DIR/tests/test_cli" --gtest_filter='*Postgres*:*Mariadb*' --gtest_brief=0
# The desktop program's project dialog on each server, when the desktop program is built.
if [ -x "$BUILD_DIR/tests/test_gui" ]; then
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/test_gui" --gtest_filter='*Postgres*:*Mariadb*' \
    --gtest_brief=0
fi
