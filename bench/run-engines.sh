#!/usr/bin/env bash
# Training and scoring rates of tavolin-cli on SQLite, PostgreSQL and MariaDB: 300 synthetic
# essays of 200 words (two groups), words trained, the trial set scored with both models. The
# servers are throw-away ones (scripts/servers.sh) on a socket, stopped at the end. Uses the
# tavolin-cli of build/ (or $BUILD_DIR); the ODBC configuration is a private one in a temporary
# folder, never the machine's.
#
# Usage: bash bench/run-engines.sh
set -euo pipefail
cd "$(dirname "$0")/.."
CLI="$(pwd)/${BUILD_DIR:-build}/app/cli/tavolin-cli"
[ -x "$CLI" ] || { echo "run-engines: $CLI is not built" >&2; exit 1; }
source scripts/servers.sh
work=$(mktemp -d /tmp/tavolin-engines-bench-XXXXXX)
trap 'stop_servers; rm -rf "$work"' EXIT
start_postgres >/dev/null || echo "run-engines: no PostgreSQL server" >&2
start_mariadb >/dev/null || echo "run-engines: no MariaDB server" >&2

export ODBCSYSINI=$work ODBCINSTINI=odbcinst.ini ODBCINI=$work/odbc.ini HOME=$work \
  TAVOLIN_SETTINGS_DIR=$work
odbc=/usr/lib/x86_64-linux-gnu/odbc
printf '[SQLite3]\nDriver=%s\n[PostgreSQL Unicode]\nDriver=%s\n[MariaDB Unicode]\nDriver=%s\n' \
  "$odbc/libsqlite3odbc.so" "$odbc/psqlodbcw.so" "$odbc/libmaodbc.so" >"$work/odbcinst.ini"
: >"$work/odbc.ini"
for pair in "benchpg:${ODELIX_PG_CONNECT:-}" "benchmy:${ODELIX_MARIADB_CONNECT:-}"; do
  [ -n "${pair#*:}" ] || continue
  { echo "[${pair%%:*}]"; echo "${pair#*:}" | tr ';' '\n'; } >>"$work/odbc.ini"
done

python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
random.seed(7)
vocab = ["".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(4, 9)))
         for _ in range(3000)]
for g in (1, 2):
    folder = f"{work}/corpus/g{g}"
    os.makedirs(folder)
    words = vocab[:2000] if g == 1 else vocab[1000:]
    for e in range(150):
        with open(f"{folder}/e{e}.txt", "w") as f:
            f.write(" ".join(random.choice(words) for _ in range(200)))
PY

c="$work/corpus"
now() { date +%s.%N; }
rate() { python3 -c "print('%.0f' % (300 / ($2 - $1)))"; }
printf '%-12s %18s %24s\n' "Engine" "training essays/s" "scoring multinom./Bern."
for engine in sqlite postgres mariadb; do
  case $engine in
    sqlite) name=benchsq; extra=() ;;
    postgres) name=benchpg; extra=(--dsn benchpg); [ -n "${ODELIX_PG_CONNECT:-}" ] || continue ;;
    mariadb) name=benchmy; extra=(--dsn benchmy); [ -n "${ODELIX_MARIADB_CONNECT:-}" ] || continue ;;
  esac
  project="$work/$engine/$name.tvl"
  mkdir -p "$work/$engine"
  "$CLI" new "$project" --groups 2 --train "$c/g1,$c/g2" --trial "$c/g1,$c/g2" "${extra[@]}" \
    >/dev/null 2>&1
  t0=$(now); "$CLI" train "$project" words >/dev/null 2>&1
  t1=$(now); "$CLI" score "$project" trial >/dev/null 2>&1
  t2=$(now); "$CLI" score "$project" trial --model bernoulli >/dev/null 2>&1
  t3=$(now)
  printf '%-12s %18s %24s\n' "$engine" "$(rate "$t0" "$t1")" "$(rate "$t1" "$t2") / $(rate "$t2" "$t3")"
done
