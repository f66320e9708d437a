#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Configures and builds everything into build/ (or $BUILD_DIR); options given as arguments go to
# CMake. The tests, benchmarks and examples are asked for by name, so a folder that the demo
# configured without them gets them back. BUILD_TARGET builds one target (and what it needs)
# instead of everything; BUILD_TYPE sets the CMake build type (RelWithDebInfo). BUILD_UNITY=ON
# compiles the library and the programs in batches of sources (the demo's quicker build); without
# it a folder so configured goes back to one object per source. BUILD_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DTAVOLIN_BUILD_TESTS=ON -DTAVOLIN_BUILD_BENCHMARKS=ON -DTAVOLIN_BUILD_EXAMPLES=ON \
  -DTAVOLIN_UNITY_BUILD="${BUILD_UNITY:-OFF}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"${BUILD_JOBS:-$(nproc)}" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
