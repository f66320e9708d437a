#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the two programs and the library the way the demo does (Release at -O2, sources
# compiled in batches) in a folder of its own, and fails on any error or warning: a source whose
# file-local names clash with another's in its batch breaks only that build, which the test
# build (one object per source) never shows.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(mktemp -d /tmp/tavolin-demo-build-XXXXXX)
trap 'rm -rf "$dir"' EXIT
log="$dir/build.log"
if ! BUILD_DIR="$dir" BUILD_TYPE=Release BUILD_UNITY=ON bash scripts/build.sh \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DTAVOLIN_BUILD_TESTS=OFF \
    -DTAVOLIN_BUILD_BENCHMARKS=OFF -DTAVOLIN_BUILD_EXAMPLES=OFF >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "test-demo-build: the demo's batched build failed" >&2
  exit 1
fi
if grep -E 'warning:' "$log" >&2; then
  echo "test-demo-build: the demo's batched build gave warnings" >&2
  exit 1
fi
for program in app/cli/tavolin-cli app/tavolin; do
  [ -x "$dir/$program" ] || { echo "test-demo-build: $program was not built" >&2; exit 1; }
done
echo "test-demo-build: passed"
