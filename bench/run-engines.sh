#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Training and scoring rates of tavolin-cli on SQLite, PostgreSQL and MariaDB: 300 synthetic
# essays of 200 words (two groups), words trained, the trial set scored with both models. The
# servers are throw-away ones (scripts/servers.sh) on a socket, stopped at the end. With galera-4
# installed, the same on a three-node Galera cluster (scripts/cluster.sh): one trainer on one
# node against one trainer per node on the three nodes at once (each a third of the essays, all
# into one project), and scoring on one node. Uses the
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
trap 'stop_servers; bash scripts/cluster.sh stop "$work/cluster" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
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
        text = " ".join(random.choice(words) for _ in range(200))
        with open(f"{folder}/e{e}.txt", "w") as f:
            f.write(text)
        # The same essays in thirds, one third per cluster node.
        part = f"{work}/corpus/part{e % 3 + 1}/g{g}"
        os.makedirs(part, exist_ok=True)
        with open(f"{part}/e{e}.txt", "w") as f:
            f.write(text)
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

# The cluster: 1 node (one trainer) against 3 nodes (a trainer per node, a third each, at once).
[ -f /usr/lib/galera/libgalera_smm.so ] || exit 0
chmod 755 "$work"
bash scripts/cluster.sh start "$work/cluster" >/dev/null || { echo "run-engines: no cluster" >&2; exit 0; }
cat "$work/cluster/odbc.ini" >>"$work/odbc.ini"
printf '\n%-22s %18s %24s\n' "Galera (MariaDB)" "training essays/s" "scoring multinom./Bern."
for nodes in 1 3; do
  db="$work/cluster/node1/mysqld.sock"
  mariadb --no-defaults --socket="$db" -u root tavolin \
    -e 'DROP TABLE IF EXISTS run1, stem, calib, trainsize, model, probstamp' >/dev/null
  for n in 1 2 3; do mkdir -p "$work/galera$nodes-$n"; rm -f "$work/galera$nodes-$n"/*.tvl; done
  if [ "$nodes" -eq 1 ]; then train=("$c/g1,$c/g2"); else
    train=("$c/part1/g1,$c/part1/g2" "$c/part2/g1,$c/part2/g2" "$c/part3/g1,$c/part3/g2"); fi
  "$CLI" new "$work/galera$nodes-1/tavolin_node1.tvl" --dsn tavolin_node1 --groups 2 \
    --train "${train[0]}" --trial "$c/g1,$c/g2" >/dev/null 2>&1
  for n in $(seq 2 "$nodes"); do
    "$CLI" join "$work/galera$nodes-$n/tavolin_node$n.tvl" --dsn "tavolin_node$n" \
      --train "${train[n - 1]}" --trial "$c/g1,$c/g2" >/dev/null 2>&1
  done
  t0=$(now); pids=(); failed=""
  for n in $(seq 1 "$nodes"); do
    "$CLI" train "$work/galera$nodes-$n/tavolin_node$n.tvl" words >/dev/null 2>&1 & pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=" (a trainer failed)"; done
  t1=$(now); "$CLI" score "$work/galera$nodes-1/tavolin_node1.tvl" trial >/dev/null 2>&1
  t2=$(now); "$CLI" score "$work/galera$nodes-1/tavolin_node1.tvl" trial --model bernoulli >/dev/null 2>&1
  t3=$(now)
  printf '%-22s %18s %24s\n' "$nodes node(s)" "$(rate "$t0" "$t1")$failed" \
    "$(rate "$t1" "$t2") / $(rate "$t2" "$t3")"
done
