#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The main job: installs what is needed, builds, and starts tavolin when a display is present.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built $BUILD_DIR/app/tavolin. There is no display here (neither DISPLAY nor"
  echo "WAYLAND_DISPLAY is set), so it was not started. To start it in a virtual display:"
  echo "  xvfb-run -a $BUILD_DIR/app/tavolin"
  exit 0
fi
exec "$BUILD_DIR/app/tavolin" "$@"
