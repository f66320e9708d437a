#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the libFuzzer targets with clang's sanitizers in a build folder of their own and runs
# each for a bounded time (the text analysis targets FUZZ_SECONDS, the others FUZZ_SHORT_SECONDS);
# any crash or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-30}
FUZZ_SHORT_SECONDS=${FUZZ_SHORT_SECONDS:-10}
targets=(fuzz_tokenizer fuzz_stemmer fuzz_documents fuzz_project_file fuzz_settings fuzz_csv fuzz_cli_args
  fuzz_odelix_text)

CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVOLIN_BUILD_FUZZ=ON -DTAVOLIN_BUILD_GUI=OFF -DTAVOLIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$FUZZ_BUILD_DIR" -j"${BUILD_JOBS:-$(nproc)}" --target "${targets[@]}" >"$FUZZ_BUILD_DIR/build.log" 2>&1 ||
  { cat "$FUZZ_BUILD_DIR/build.log"; exit 1; }

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in "${targets[@]}"; do
  corpus="$FUZZ_BUILD_DIR/corpus/$t"
  log="$FUZZ_BUILD_DIR/$t.log"
  mkdir -p "$corpus"
  seconds=$FUZZ_SHORT_SECONDS
  case $t in fuzz_tokenizer | fuzz_stemmer) seconds=$FUZZ_SECONDS ;; esac
  echo "== $t for ${seconds}s"
  # libFuzzer exits non-zero on a crash, a sanitizer report or a leak; the input that did it
  # goes into the build folder, not the source tree.
  if ! "$FUZZ_BUILD_DIR/fuzz/$t" -max_total_time="$seconds" -max_len=4096 \
      -artifact_prefix="$FUZZ_BUILD_DIR/" -print_final_stats=1 "$corpus" fuzz/seeds \
      >"$log" 2>&1; then
    cat "$log"
    echo "$t FAILED" >&2
    exit 1
  fi
  grep -E "^(Done|stat::number_of_executed_units)" "$log" || tail -n 3 "$log"
done
