#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Starts tavolin in a virtual X display, lets it run past its splash, closes its main window and
# checks what it reported: the untitled title, a clean exit, and a second library shutdown that
# did no harm (it finds nothing left to free: -2).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
program="$BUILD_DIR/app/tavolin"
[ -x "$program" ] || { echo "test-gui-smoke: $program is not built" >&2; exit 1; }

out=$(mktemp)
runtime=$(mktemp -d)
trap 'rm -rf "$out" "$runtime"' EXIT
status=0
env -u QT_QPA_PLATFORM TAVOLIN_QUIT_AFTER_MS=3000 XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$runtime}" \
  timeout 60 xvfb-run -a "$program" >"$out" 2>&1 || status=$?
cat "$out"

fail() { echo "test-gui-smoke: FAILED: $1" >&2; exit 1; }
[ "$status" -eq 0 ] || fail "exit code $status"
grep -qx 'tavolin: title "Tavolin - (untitled)"' "$out" || fail "title not shown"
grep -qx 'tavolin: second shutdown returned -2' "$out" || fail "second shutdown"
if grep -q 'ENDING WITHOUT SQL_SHUTDOWN\|is ending, but SQL_Shutdown' "$out"; then
  fail "library unloaded without shutdown"
fi
echo "test-gui-smoke: passed"
