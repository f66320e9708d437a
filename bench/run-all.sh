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
echo "== Building ${benches[*]} (Release) in $build" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIN_BUILD_GUI=OFF \
  -DTAVOLIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${benches[@]}" >/dev/null

mkdir -p "$logs"
rows=()
# row NAME VALUE UNIT NOTE
row() { rows+=("$(printf '%-44s %12s  %-10s %s' "$1" "${2:-n/a}" "$3" "${4:-}")"); }
# first NUMBER captured by a sed -E expression from a log, or empty
pick() { sed -nE "s/$2/\\1/p" "$1" | head -n 1; }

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

echo
echo "Benchmarks on $(nproc) core(s), $(sed -nE 's/^model name\s*:\s*//p' /proc/cpuinfo | head -n 1)"
echo "Corpus: $corpus"
printf '%-44s %12s  %-10s %s\n' "Benchmark" "Result" "Unit" "Note"
printf '%s\n' "${rows[@]}"
echo "(full outputs: $logs)"
