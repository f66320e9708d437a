#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs every benchmark of the project on the Spam Assassin corpus and prints one table:
# tokenizer MB/s, training essays/s, scoring essays/s per model, odelix rows/s against raw ODBC,
# the peak memory of each process, and a whole-process row (new + train words + score trial on
# a smaller three-group sample) with its ratio to a program that only reads and tokenizes the
# same files.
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
# GNU time gives each process's peak memory.
timer=/usr/bin/time
[ -x "$timer" ] || { echo "GNU time (/usr/bin/time) is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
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
peak=""  # peak memory of the last measured process, MB
# row NAME VALUE UNIT NOTE: a table row with the peak memory of the last measured process
row() { rows+=("$(printf '%-48s %12s  %-10s %8s  %s' "$1" "${2:-n/a}" "$3" "${peak:-n/a}" "${4:-}")"); }
# peak_of FILE: the peak memory GNU time wrote (kB) as MB
peak_of() { [ -s "$1" ] && awk '{ printf "%.0f", $1 / 1024 }' "$1" | tail -n 1; }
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
  if ! "$timer" -f '%M' -o "$logs/$name.mem" "$exe" "$@" >"$logs/$name.log" 2>&1; then
    echo "   $name failed; see $logs/$name.log" >&2
  fi
  peak="$(peak_of "$logs/$name.mem")"
}

run tokenizer_bench "$corpus/train"
log="$logs/tokenizer_bench.log"
row "Tokenizer, unstemmed" "$(pick "$log" '^unstemmed +([0-9.]+) MB/s.*')" "MB/s"
row "Tokenizer, stemmed" "$(pick "$log" '^stemmed +([0-9.]+) MB/s.*')" "MB/s"
row "Tokenizer, unicode rules, unstemmed" "$(pick "$log" '^unicode unstemmed +([0-9.]+) MB/s.*')" "MB/s"
row "Tokenizer, unicode rules, stemmed" "$(pick "$log" '^unicode stemmed +([0-9.]+) MB/s.*')" "MB/s"
row "Tokenizer, unicode rules, Cyrillic, unstemmed" \
  "$(pick "$log" '^cyrillic unstemmed +([0-9.]+) MB/s.*')" "MB/s" "russian, Snowball"
row "Tokenizer, unicode rules, Cyrillic, stemmed" \
  "$(pick "$log" '^cyrillic stemmed +([0-9.]+) MB/s.*')" "MB/s" "russian, Snowball"

documents="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/documents"
run documents_bench "$documents/essay.docx" "$documents/essay.pdf" "$documents/essay.odt" \
  "$documents/essay.html"
log="$logs/documents_bench.log"
for kind in docx pdf odt html; do
  row "Documents read, .$kind" "$(pick "$log" "^essay\\.$kind +([0-9.]+) documents/s.*")" \
    "documents/s" "tests/fixtures/documents"
done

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
seconds() {  # seconds LOG COMMAND...: wall time of a command, its output to LOG, peak to LOG.mem
  local log="$1" start end
  shift
  start=$(date +%s.%N)
  "$timer" -f '%M' -o "$log.mem" "$@" >"$log" 2>&1 || echo "   failed: $*; see $log" >&2
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}
rate() { awk -v n="$1" -v s="$2" 'BEGIN { if (s > 0) printf "%.1f", n / s }'; }
echo "== tavolin-cli on $ntrain training and $ntrial trial essays" >&2
# The projects keep the byte rules, so these rows compare with the rounds before the unicode
# rules (the tokenizer rows above measure both).
"$cli" new "$work/bench.tvl" --text bytes --groups ${#train[@]} --train "$(list "${train[@]}")" \
  --trial "$(list "${trial[@]}")" >"$logs/cli-new.log" 2>&1
s=$(seconds "$logs/cli-train.log" "$cli" train "$work/bench.tvl" words)
peak="$(peak_of "$logs/cli-train.log.mem")"
row "Training words, tavolin-cli ($ntrain essays)" "$(rate "$ntrain" "$s")" "essays/s" "${s} s, both tables"
for kind in phrases arguments; do
  s=$(seconds "$logs/cli-train-$kind.log" "$cli" train "$work/bench.tvl" $kind)
  peak="$(peak_of "$logs/cli-train-$kind.log.mem")"
  row "Training $kind, tavolin-cli ($ntrain essays)" "$(rate "$ntrain" "$s")" "essays/s" "${s} s, after words"
done
for model in multinomial bernoulli; do
  s=$(seconds "$logs/cli-score-$model.log" "$cli" score "$work/bench.tvl" trial --model $model)
  peak="$(peak_of "$logs/cli-score-$model.log.mem")"
  acc="$(sed -nE 's#.*Accuracy = +([0-9.]+) *%.*#\1%#p' "$logs/cli-score-$model.log")"
  row "Scoring trial, $model, tavolin-cli ($ntrial)" "$(rate "$ntrial" "$s")" "essays/s" \
    "${s} s incl. recomputation; accuracy $acc"
  # The same run again: the counts and options are unchanged, so the stored probabilities are
  # current and nothing is recomputed.
  again=$(seconds "$logs/cli-score-$model-again.log" "$cli" score "$work/bench.tvl" trial --model $model)
  peak="$(peak_of "$logs/cli-score-$model-again.log.mem")"
  row "Scoring trial again, $model, counts unchanged" "$(rate "$ntrial" "$again")" "essays/s" \
    "${again} s, $(awk -v a="$s" -v b="$again" 'BEGIN { if (b > 0) printf "%.1f", a / b }') x faster than the first"
done

# The whole process on a sample like the three-group corpus the program was first measured on
# (every 4th training and every 2nd trial essay of each group, by name), against the floor: a
# program that reads and tokenizes the same files and does nothing else, measured in this run.
sample="$work/sample"
for set in train trial; do
  step=4
  [ "$set" = trial ] && step=2
  for dir in "$corpus/$set"/*/; do
    to="$sample/$set/$(basename "$dir")"
    mkdir -p "$to"
    find "$dir" -maxdepth 1 -type f | LC_ALL=C sort | awk -v s=$step 'NR % s == 1' |
      while read -r f; do cp "$f" "$to/"; done
  done
done
strain=("$sample"/train/*/) strial=("$sample"/trial/*/)
nstrain=$(find "${strain[@]}" -type f | wc -l)
nstrial=$(find "${strial[@]}" -type f | wc -l)
mb=$(du -sm "$sample" | cut -f1)
echo "== whole process on $nstrain training and $nstrial trial essays" >&2
floor=$(seconds "$logs/floor.log" "$build/bench/read_tokenize_bench" "$sample/train" "$sample/trial")
peak="$(peak_of "$logs/floor.log.mem")"
row "Read and tokenize only ($((nstrain + nstrial)) essays, ${mb} MB)" "$floor" "s" "the floor"
{
  echo 'set -e'
  printf '%q new %q --text bytes --groups %s --train %q --trial %q\n' "$cli" "$work/sample.tvl" \
    ${#strain[@]} "$(list "${strain[@]}")" "$(list "${strial[@]}")"
  printf '%q train %q words\n' "$cli" "$work/sample.tvl"
  printf '%q score %q trial\n' "$cli" "$work/sample.tvl"
} >"$work/whole.sh"
s=$(seconds "$logs/whole.log" bash "$work/whole.sh")
peak="$(peak_of "$logs/whole.log.mem")"
row "Whole process: new + train words + score trial" "$s" "s" \
  "$(awk -v a="$s" -v b="$floor" 'BEGIN { if (b > 0) printf "%.1f x the floor", a / b }')"

# One essay of 50 MB (training essays joined until the size is reached) in a project of its own.
big="$work/big"
mkdir -p "$big/one" "$big/two" "$big/t1" "$big/t2"
# The first 500 training files by name (the list read whole: a pipe into head would end the
# script, pipefail taking the writer's SIGPIPE for a failure).
mapfile -t first500 < <(find "$corpus/train" -type f | LC_ALL=C sort)
first500=("${first500[@]:0:500}")
while [ "$(stat -c %s "$big/one/big.txt" 2>/dev/null || echo 0)" -lt 52428800 ]; do
  cat "${first500[@]}" >>"$big/one/big.txt"
done
head -c 52428800 "$big/one/big.txt" >"$big/one/big.tmp" && mv "$big/one/big.tmp" "$big/one/big.txt"
cp "${first500[0]}" "$big/two/"
"$cli" new "$work/big.tvl" --text bytes --groups 2 --train "$big/one,$big/two" --trial "$big/t1,$big/t2" \
  >"$logs/cli-big-new.log" 2>&1
s=$(seconds "$logs/cli-big-train.log" "$cli" train "$work/big.tvl" words)
peak="$(peak_of "$logs/cli-big-train.log.mem")"
row "One essay of 50 MB, tavolin-cli train words" "$s" "s" "plus one small essay in group 2"

# Long texts: 160 essays of about 70 KB (four groups), words, pairs and arguments trained, then
# the training essays scored with all three kinds; the row's peak is the largest of the steps.
long="$work/long"
python3 bench/long_texts.py "$long"
"$cli" new "$work/long.tvl" --text bytes --groups 4 --train "$long/g1,$long/g2,$long/g3,$long/g4" \
  --trial "$long/g1,$long/g2,$long/g3,$long/g4" >"$logs/cli-long-new.log" 2>&1
total=0 most=0
for step in "train words" "train phrases" "train arguments" \
  "score train --words --phrases --arguments"; do
  name="cli-long-${step// /-}"
  # shellcheck disable=SC2086 # the step's words are separate arguments
  s=$(seconds "$logs/$name.log" "$cli" ${step%% *} "$work/long.tvl" ${step#* })
  total=$(awk -v a="$total" -v b="$s" 'BEGIN { printf "%.3f", a + b }')
  peak="$(peak_of "$logs/$name.log.mem")"
  most=$(awk -v a="$most" -v b="${peak:-0}" 'BEGIN { print (b > a ? b : a) }')
  row "Long texts: $step (160 x 70 KB)" "$s" "s"
done
peak="$most"
row "Long texts: all four steps (160 x 70 KB)" "$total" "s" \
  "accuracy $(sed -nE 's#.*Accuracy = +([0-9.]+) *%.*#\1%#p' "$logs/cli-long-score-train---words---phrases---arguments.log")"

echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Benchmarks on $(nproc) core(s), $(sed -nE 's/^model name\s*:\s*//p' /proc/cpuinfo | head -n 1)"
echo "Corpus: $corpus"
printf '%-48s %12s  %-10s %8s  %s\n' "Benchmark" "Result" "Unit" "Peak MB" "Note"
printf '%s\n' "${rows[@]}"
echo "(full outputs: $logs)"
