#!/usr/bin/env bash
# Runs every benchmark of the project on the Spam Assassin corpus and prints one table:
# tokenizer MB/s, training essays/s, scoring essays/s per model, odelix rows/s against raw ODBC.
# Builds the bench programs in Release into their own build folder (build-bench/ or
# $BENCH_BUILD_DIR); each program's full output is kept in that folder's bench-logs/.
#
# Usage: bash bench/run-all.sh
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
build="${BENCH_BUILD_DIR:-$repo/build-bench}"
logs="$build/bench-logs"

bash scripts/install-deps.sh
corpus="$(bash scripts/fetch-corpus.sh | tail -n 1)"

benches=()
for src in bench/*_bench.cpp; do benches+=("$(basename "$src" .cpp)"); done
targets=("${benches[@]}" tavolin-cli)
echo "== Building ${benches[*]} (Release) in $build" >&2
mkdir -p "$logs"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIN_BUILD_GUI=OFF \
  -DTAVOLIN_BUILD_TESTS=OFF && cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"; } \
  >"$logs/build.log" 2>&1; then
  tail -n 30 "$logs/build.log" >&2
  echo "The bench build failed; see $logs/build.log" >&2
  exit 1
fi
rows=()
# row NAME VALUE UNIT NOTE
row() { rows+=("$(printf '%-48s %12s  %-10s %s' "$1" "${2:-n/a}" "$3" "${4:-}")"); }
# first NUMBER captured by a sed -E expression from a log, or empty
pick() { sed -nE "s#$2#\\1#p" "$1" | head -n 1; }

run() {  # run NAME ARGS...: runs one bench program, its output to bench-logs/NAME.log
  local name="$1"
  shift
  local exe="$build/bench/$name"
  if [ ! -x "$exe" ]; then
    echo "(no $name)" >"$logs/$name.log"
    return 0
  fi
  echo "== $name" >&2
  if ! "$exe" "$@" >"$logs/$name.log" 2>&1; then
    echo "   $name failed; see $logs/$name.log" >&2
  fi
}

run tokenizer_bench "$corpus/train"
log="$logs/tokenizer_bench.log"
row "Tokenizer, unstemmed" "$(pick "$log" '^unstemmed +([0-9.]+) MB/s.*')" "MB/s"
row "Tokenizer, stemmed" "$(pick "$log" '^stemmed +([0-9.]+) MB/s.*')" "MB/s"

run odelix_fetch_bench
log="$logs/odelix_fetch_bench.log"
row "odelix fetch, 3 columns (SQLite)" "$(pick "$log" '^odelix +([0-9.]+) rows/s.*')" "rows/s" \
  "synthetic 100,000 rows"
row "Raw ODBC fetch, same loop" "$(pick "$log" '^direct +([0-9.]+) rows/s.*')" "rows/s" \
  "odelix takes $(pick "$log" '^ratio +([0-9.]+) x.*')x the time"

run training_bench "$corpus/train"
log="$logs/training_bench.log"
row "Training words (training_bench)" \
  "$(pick "$log" '^training words for .* ([0-9.]+) essays/s.*')" "essays/s" \
  "$(pick "$log" '^training words for ([0-9]+ essays).*'), both tables; odelix+driver $(pick "$log" '^time in odelix and the driver: .*\(([0-9]+%)\).*')"

run scoring_bench "$corpus"
log="$logs/scoring_bench.log"
for model in multinomial bernoulli; do
  row "Scoring, $model (scoring_bench)" "$(pick "$log" "^$model +([0-9.]+) essays/s.*")" \
    "essays/s" "$(pick "$log" "^$model .*\(([0-9]+ essays) in.*"), Train run, words"
done

# End to end through tavolin-cli on a throw-away project, with a private ODBC configuration so
# that the machine's own data sources are left alone.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
driver="$(odbcinst -q -d -n SQLite3 2>/dev/null | sed -nE 's/^Driver=//p' | head -n 1)"
driver="${driver:-/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so}"
printf '[SQLite3]\nDriver=%s\n' "$driver" >"$work/odbcinst.ini"
: >"$work/odbc.ini"
export ODBCSYSINI="$work" ODBCINSTINI=odbcinst.ini ODBCINI="$work/odbc.ini" TAVOLIN_SETTINGS_DIR="$work/"
cli="$build/app/cli/tavolin-cli"
list() { local IFS=,; echo "$*"; }
train=("$corpus"/train/*/) trial=("$corpus"/trial/*/)
ntrain=$(find "${train[@]}" -maxdepth 1 -type f | wc -l)
ntrial=$(find "${trial[@]}" -maxdepth 1 -type f | wc -l)
seconds() {  # seconds LOG COMMAND...: wall time of a command, its output to LOG
  local log="$1" start end
  shift
  start=$(date +%s.%N)
  "$@" >"$log" 2>&1 || echo "   failed: $*; see $log" >&2
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}
rate() { awk -v n="$1" -v s="$2" 'BEGIN { if (s > 0) printf "%.1f", n / s }'; }
echo "== tavolin-cli on $ntrain training and $ntrial trial essays" >&2
"$cli" new "$work/bench.tvl" --groups ${#train[@]} --train "$(list "${train[@]}")" \
  --trial "$(list "${trial[@]}")" >"$logs/cli-new.log" 2>&1
s=$(seconds "$logs/cli-train.log" "$cli" train "$work/bench.tvl" words)
row "Training words, tavolin-cli ($ntrain essays)" "$(rate "$ntrain" "$s")" "essays/s" "${s} s, both tables"
for model in multinomial bernoulli; do
  s=$(seconds "$logs/cli-score-$model.log" "$cli" score "$work/bench.tvl" trial --model $model)
  acc="$(sed -nE 's#.*Accuracy = +([0-9.]+) *%.*#\1%#p' "$logs/cli-score-$model.log")"
  row "Scoring trial, $model, tavolin-cli ($ntrial)" "$(rate "$ntrial" "$s")" "essays/s" \
    "${s} s incl. recomputation; accuracy $acc"
done

echo
echo "Benchmarks on $(nproc) core(s), $(sed -nE 's/^model name\s*:\s*//p' /proc/cpuinfo | head -n 1)"
echo "Corpus: $corpus"
printf '%-48s %12s  %-10s %s\n' "Benchmark" "Result" "Unit" "Note"
printf '%s\n' "${rows[@]}"
echo "(full outputs: $logs)"
