#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs the tests once more under AddressSanitizer with UndefinedBehaviorSanitizer and once under
# ThreadSanitizer, each in a build folder of its own that builds only the test programs of its
# pass. Any report fails the run. The passes: SANITIZERS (default "address thread").
# Qt, unixODBC and the ODBC drivers are not instrumented; scripts/sanitizers/threads.supp names
# the only reports let pass, each one lying in them.
set -euo pipefail
cd "$(dirname "$0")/.."
SANITIZERS=${SANITIZERS:-address thread}
jobs=${BUILD_JOBS:-$(nproc)}
here=$(pwd)

run_pass() {
  local name=$1 flags=$2 dir=$3
  shift 3
  local targets=("$@")
  # The placeholders of test programs this pass does not build are left out, and so are the
  # documentation's examples when the pass builds no command line for them to run.
  local exclude='_NOT_BUILT$'
  case " ${targets[*]} " in *" test_cli "*) ;; *) exclude+='|^DocExamples$' ;; esac
  echo "== $name: building ${targets[*]} in $dir"
  # -O1 and line tables only, which build quicker than the normal build's -O2 -g; the
  # reports still name every line.
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLIN_SANITIZE="$flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DTAVOLIN_BUILD_TESTS=ON -DTAVOLIN_BUILD_BENCHMARKS=OFF -DTAVOLIN_BUILD_EXAMPLES=OFF \
    -DTAVOLIN_UNITY_BUILD=OFF >/dev/null
  cmake --build "$dir" -j"$jobs" --target "${targets[@]}" >"$dir/build.log" 2>&1 ||
    { cat "$dir/build.log"; exit 1; }
  echo "== $name: ctest"
  ctest --test-dir "$dir" --output-on-failure -j"${TEST_JOBS:-$(nproc)}" -E "${exclude}"
}

export QT_QPA_PLATFORM=offscreen
for pass in $SANITIZERS; do
  case $pass in
    address)
      # Memory running out is a case the tests make happen: the allocator then answers null
      # as the real one does.
      export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:strict_string_checks=1
      export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
      run_pass "AddressSanitizer and UndefinedBehaviorSanitizer" address,undefined \
        "${ASAN_BUILD_DIR:-build-asan}" test_odelix test_tavolin test_cli test_pictures test_gui
      unset ASAN_OPTIONS UBSAN_OPTIONS
      ;;
    thread)
      export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/scripts/sanitizers/threads.supp"
      # The library, the domain (scoring and training run on threads) and the desktop, whose
      # long statements run on a thread of their own.
      run_pass "ThreadSanitizer" thread "${TSAN_BUILD_DIR:-build-tsan}" \
        test_odelix test_tavolin test_gui
      unset TSAN_OPTIONS
      ;;
    *)
      echo "unknown sanitizer pass: $pass" >&2
      exit 2
      ;;
  esac
done
