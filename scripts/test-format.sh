#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Checks that every C++ source of the tree follows the checked-in .clang-format: prints the
# places that differ and fails when there is one. `clang-format -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp')
[ "${#files[@]}" -gt 0 ] || exit 0
clang-format --dry-run -Werror "${files[@]}"
