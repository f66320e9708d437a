#!/usr/bin/env bash
# Runs the PostgreSQL cases of test_odelix against a throw-away server cluster: created in a
# temporary folder, listening only on a socket there, stopped and removed afterwards. When no
# server can be started the cases still run and report themselves skipped, with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
TEST_BIN="$BUILD_DIR/tests/test_odelix"
FILTER='*Postgres*'

if [ ! -x "$TEST_BIN" ]; then
  echo "test-postgres: $TEST_BIN is not built" >&2
  exit 1
fi

run_cases() { "$TEST_BIN" --gtest_filter="$FILTER" --gtest_brief=0; }

skip_all() {
  echo "test-postgres: no PostgreSQL server: $1 - the PostgreSQL cases are SKIPPED" >&2
  unset ODELIX_PG_CONNECT
  run_cases
  exit 0
}

PG_BIN=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
[ -n "$PG_BIN" ] && [ -x "$PG_BIN/initdb" ] || skip_all "initdb not found (package postgresql)"
[ -e /usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so ] || skip_all "odbc-postgresql is not installed"

# The server refuses to run as root: then the cluster belongs to the postgres user.
AS=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || skip_all "running as root and there is no postgres user"
  AS=(runuser -u postgres --)
fi

WORK=$(mktemp -d /tmp/odelix-pg-XXXXXX)
chmod 755 "$WORK"
[ ${#AS[@]} -eq 0 ] || chown postgres "$WORK"
cleanup() {
  "${AS[@]}" "$PG_BIN/pg_ctl" -D "$WORK/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Any port will do: the server listens on a socket in $WORK only, never on TCP.
PORT=$((20000 + RANDOM % 20000))
if ! "${AS[@]}" "$PG_BIN/initdb" -D "$WORK/data" -U postgres --auth=trust -E UTF8 \
      >"$WORK/initdb.log" 2>&1; then
  cat "$WORK/initdb.log" >&2
  skip_all "initdb failed"
fi
if ! "${AS[@]}" "$PG_BIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w -t 60 \
      -o "-c listen_addresses='' -k $WORK -p $PORT" start >/dev/null 2>&1; then
  cat "$WORK/server.log" >&2 || true
  skip_all "the server did not start"
fi

export ODELIX_PG_CONNECT="Driver=PostgreSQL Unicode;Servername=$WORK;Port=$PORT;Database=postgres;Username=postgres;"
echo "test-postgres: server on socket $WORK port $PORT"
run_cases
