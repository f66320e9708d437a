#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Three trainers on the three nodes of a throw-away Galera cluster (scripts/cluster.sh) train
# the same files of one project at once - words, then word pairs, then arguments - while a
# scorer on the third node scores the trial essays over and over. Afterwards every node's
# tables (run1, stem, calib, trainsize) must equal, row by row and count by count, those of one
# sequential training of the same files on SQLite; every process must have exited 0, and the
# last score on the cluster must report what SQLite's does. Then the same with a node killed
# under three trainers (see below). Skipped when galera-4 is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
CLI="$(pwd)/$BUILD_DIR/app/cli/tavolin-cli"
[ -x "$CLI" ] || { echo "test-cluster: $CLI is not built" >&2; exit 1; }
if [ ! -f "${GALERA_PROVIDER:-/usr/lib/galera/libgalera_smm.so}" ]; then
  echo "test-cluster: galera-4 is not installed - SKIPPED" >&2
  exit 0
fi

work=$(mktemp -d /tmp/tavolin-cluster-test-XXXXXX)
chmod 755 "$work"
trap 'bash scripts/cluster.sh stop "$work/cluster" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
bash scripts/cluster.sh start "$work/cluster"

export ODBCSYSINI=$work ODBCINSTINI=odbcinst.ini ODBCINI=$work/odbc.ini HOME=$work \
  TAVOLIN_SETTINGS_DIR=$work
odbc=/usr/lib/x86_64-linux-gnu/odbc
printf '[SQLite3]\nDriver=%s\n[MariaDB Unicode]\nDriver=%s\n' \
  "$odbc/libsqlite3odbc.so" "$odbc/libmaodbc.so" >"$work/odbcinst.ini"
cp "$work/cluster/odbc.ini" "$work/odbc.ini"
# The scorer has a data source of its own on node 3.
sed -n '/^\[tavolin_node3\]/,/^$/p' "$work/cluster/odbc.ini" |
  sed 's/^\[tavolin_node3\]/[tavolin_scorer]/' >>"$work/odbc.ini"

# A deterministic corpus in $1 (seed $2): three groups drawing on $3 shared words and $4 words of
# their own, $5 training and $6 trial essays each of $7 words, so that words, pairs and
# arguments of different essays meet in the same rows.
make_corpus() {
  python3 - "$@" <<'PY'
import os, random, sys
root, seed, nshared, nown, ntrain, ntrial, nwords = sys.argv[1], *map(int, sys.argv[2:])
random.seed(seed)
shared = ["common%d" % i for i in range(nshared)]
for g in (1, 2, 3):
    own = ["g%dword%d" % (g, i) for i in range(nown)]
    for part, count in (("train", ntrain), ("trial", ntrial)):
        folder = os.path.join(root, part, "g%d" % g)
        os.makedirs(folder)
        for e in range(count):
            words = [random.choice(own if random.random() < 0.6 else shared) for _ in range(nwords)]
            text = " ".join(w + ("." if i % 15 == 14 else "") for i, w in enumerate(words))
            with open(os.path.join(folder, "e%03d.txt" % e), "w") as f:
                f.write(text + "\n")
PY
}
make_corpus "$work/corpus" 22 60 80 24 6 90
c="$work/corpus"
folders=(--train "$c/train/g1,$c/train/g2,$c/train/g3" --trial "$c/trial/g1,$c/trial/g2,$c/trial/g3")

# One project, created through node 1 and joined through the others.
for n in 1 2 3; do mkdir -p "$work/p$n"; done
mkdir -p "$work/scorer" "$work/seq"
"$CLI" new "$work/p1/tavolin_node1.tvl" --groups 3 "${folders[@]}" --dsn tavolin_node1
"$CLI" join "$work/p2/tavolin_node2.tvl" --dsn tavolin_node2 "${folders[@]}"
"$CLI" join "$work/p3/tavolin_node3.tvl" --dsn tavolin_node3 "${folders[@]}"
"$CLI" join "$work/scorer/tavolin_scorer.tvl" --dsn tavolin_scorer "${folders[@]}"
"$CLI" new "$work/seq/tavolin_seq.tvl" --groups 3 "${folders[@]}" >/dev/null

failed=0
# The scorer: trial essays with every kind, until the trainers are done. Before the first
# trained essay it is refused as "nothing trained yet", which is no failure.
: >"$work/scorer/runs"
(
  while [ ! -e "$work/trainers-done" ]; do
    set +e
    out=$("$CLI" score "$work/scorer/tavolin_scorer.tvl" trial --words --phrases --arguments 2>&1)
    status=$?
    set -e
    if [ "$status" -ne 0 ] && grep -q "nothing trained yet" <<<"$out"; then continue; fi
    echo "$status" >>"$work/scorer/runs"
    [ "$status" -eq 0 ] || { echo "test-cluster: a score on node 3 failed:"; echo "$out"; } >&2
  done
) &
scorer=$!

for kind in words phrases arguments; do
  pids=()
  for n in 1 2 3; do
    "$CLI" train "$work/p$n/tavolin_node$n.tvl" "$kind" >"$work/train-$kind-$n.out" 2>&1 &
    pids+=($!)
  done
  for n in 1 2 3; do
    if ! wait "${pids[n - 1]}"; then
      echo "test-cluster: the $kind trainer on node $n failed:" >&2
      tail -n 5 "$work/train-$kind-$n.out" >&2
      failed=1
    fi
  done
  "$CLI" train "$work/seq/tavolin_seq.tvl" "$kind" >/dev/null
done
touch "$work/trainers-done"
wait "$scorer"
runs=$(wc -l <"$work/scorer/runs")
bad=$(grep -vc '^0$' "$work/scorer/runs" || true)
echo "test-cluster: the scorer ran $runs times during training, $bad failed"
[ "$runs" -gt 0 ] || { echo "test-cluster: the scorer never scored" >&2; failed=1; }
[ "$bad" -eq 0 ] || failed=1

# The tables, one row a line, numbers as Python reads them; each node is read after it has
# applied every write of the cluster.
columns_token="Vocab, v1, v2, v3, v4, v5, w1, w2, w3, w4, w5, isword, isphrase, isarg, isstop, keep"
queries=("SELECT $columns_token FROM run1" "SELECT $columns_token FROM stem"
         "SELECT filen, gr, isinwords, isinphrases, isinargs FROM calib"
         "SELECT g1, g2, g3, g4, g5 FROM trainsize")
dump_sqlite() {
  local q
  for q in "${queries[@]}"; do
    echo "== $q"
    sqlite3 -batch -noheader -separator $'\t' "$1" "$q"
  done
}
dump_node() {
  local q
  for q in "${queries[@]}"; do
    echo "== $q"
    mariadb --no-defaults --socket="$work/cluster/node$1/mysqld.sock" -u root -N -B tavolin \
      -e "SET SESSION wsrep_sync_wait = 1; $q"
  done
}
# Every node's tables against the SQLite file $1's.
compare_tables() {
  local n
  dump_sqlite "$1" >"$work/sqlite.tsv"
  for n in 1 2 3; do dump_node "$n" >"$work/node$n.tsv"; done
  for n in 1 2 3; do
    if ! python3 - "$work/sqlite.tsv" "$work/node$n.tsv" "$n" <<'PY'; then failed=1; fi
import collections, sys
def tables(path):
    out, name = collections.OrderedDict(), None
    for line in open(path, encoding="utf-8", errors="surrogateescape"):
        line = line.rstrip("\n")
        if line.startswith("== "):
            name = line[3:].split(" FROM ")[1]
            out[name] = collections.Counter()
            continue
        row = []
        for field in line.split("\t"):
            try:
                row.append(float(field))
            except ValueError:
                row.append(field)
        out[name][tuple(row)] += 1
    return out
want, got, node = tables(sys.argv[1]), tables(sys.argv[2]), sys.argv[3]
ok = True
for name in want:
    missing, extra = want[name] - got[name], got[name] - want[name]
    if missing or extra:
        ok = False
        print("test-cluster: node %s table %s differs from SQLite's: %d rows missing or "
              "different, %d extra (of %d)" % (node, name, sum(missing.values()),
                                                sum(extra.values()), sum(want[name].values())),
              file=sys.stderr)
        for row in list((extra or missing).elements())[:3]:
            print("   e.g.", "extra" if extra else "missing", row, file=sys.stderr)
    else:
        print("test-cluster: node %s table %s equals SQLite's (%d rows)"
              % (node, name, sum(want[name].values())))
sys.exit(0 if ok else 1)
PY
  done
}
compare_tables "$work/seq/tavolin_seq.db"

# The same model scores the same: the report of node 3 equals SQLite's.
if ! "$CLI" score "$work/scorer/tavolin_scorer.tvl" trial --words --phrases --arguments \
      >"$work/score-cluster.txt" 2>&1 ||
   ! "$CLI" score "$work/seq/tavolin_seq.tvl" trial --words --phrases --arguments \
      >"$work/score-sqlite.txt" 2>&1 ||
   ! diff "$work/score-sqlite.txt" "$work/score-cluster.txt" >&2; then
  echo "test-cluster: the cluster's trial report differs from SQLite's" >&2
  failed=1
fi

# A node lost under three trainers: node 3 is killed while they train words. The trainers on
# the nodes still up wait for the cluster to form again and finish (exit 0); the one on node 3
# says its server is gone. Node 3 then joins again, its trainer is run again, and phrases and
# arguments follow with three trainers and no fault. Every node must then equal SQLite again.
mariadb --no-defaults --socket="$work/cluster/node1/mysqld.sock" -u root tavolin \
  -e "DROP TABLE run1, stem, calib, trainsize, model, probstamp"
make_corpus "$work/corpus2" 38 80 120 400 4 150
c2="$work/corpus2"
folders2=(--train "$c2/train/g1,$c2/train/g2,$c2/train/g3"
          --trial "$c2/trial/g1,$c2/trial/g2,$c2/trial/g3")
for n in 1 2 3; do mkdir -p "$work/q$n"; done
mkdir -p "$work/seq2"
"$CLI" new "$work/q1/tavolin_node1.tvl" --groups 3 "${folders2[@]}" --dsn tavolin_node1 >/dev/null
"$CLI" join "$work/q2/tavolin_node2.tvl" --dsn tavolin_node2 "${folders2[@]}" >/dev/null
"$CLI" join "$work/q3/tavolin_node3.tvl" --dsn tavolin_node3 "${folders2[@]}" >/dev/null
"$CLI" new "$work/seq2/tavolin_seq2.tvl" --groups 3 "${folders2[@]}" >/dev/null
trained_rows() {
  mariadb --no-defaults --socket="$work/cluster/node1/mysqld.sock" -u root -N -B tavolin \
    -e "SELECT count(*) FROM calib" 2>/dev/null || echo 0
}
pids=()
for n in 1 2 3; do
  "$CLI" train "$work/q$n/tavolin_node$n.tvl" words >"$work/lost-words-$n.out" 2>&1 &
  pids+=($!)
done
for i in $(seq 1 600); do
  [ "$(trained_rows)" -lt 200 ] || break
  sleep 0.05
done
bash scripts/cluster.sh kill 3 "$work/cluster"
echo "test-cluster: node 3 killed with $(trained_rows) of 1200 essays trained"
for n in 1 2; do
  if ! wait "${pids[n - 1]}"; then
    echo "test-cluster: the words trainer on node $n stopped when node 3 was lost:" >&2
    tail -n 5 "$work/lost-words-$n.out" >&2
    failed=1
  fi
done
if ! wait "${pids[2]}" && ! grep -q "the database server stopped answering" "$work/lost-words-3.out"
then
  echo "test-cluster: the trainer on the lost node did not say that its server is gone:" >&2
  tail -n 5 "$work/lost-words-3.out" >&2
  failed=1
fi
bash scripts/cluster.sh rejoin 3 "$work/cluster"
if ! "$CLI" train "$work/q3/tavolin_node3.tvl" words >>"$work/lost-words-3.out" 2>&1; then
  echo "test-cluster: the words trainer on node 3 failed after the node came back:" >&2
  tail -n 5 "$work/lost-words-3.out" >&2
  failed=1
fi
"$CLI" train "$work/seq2/tavolin_seq2.tvl" words >/dev/null
for kind in phrases arguments; do
  pids=()
  for n in 1 2 3; do
    "$CLI" train "$work/q$n/tavolin_node$n.tvl" "$kind" >"$work/lost-$kind-$n.out" 2>&1 &
    pids+=($!)
  done
  for n in 1 2 3; do
    if ! wait "${pids[n - 1]}"; then
      echo "test-cluster: the $kind trainer on node $n failed:" >&2
      tail -n 5 "$work/lost-$kind-$n.out" >&2
      failed=1
    fi
  done
  "$CLI" train "$work/seq2/tavolin_seq2.tvl" "$kind" >/dev/null
done
compare_tables "$work/seq2/tavolin_seq2.db"

if [ "$failed" -ne 0 ]; then
  echo "test-cluster: FAILED" >&2
  exit 1
fi
echo "test-cluster: passed"
