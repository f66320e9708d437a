#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Draws the hicolor icon sizes (48, 64, 128, 256 px) from the scalable icon beside this script,
# with rsvg-convert (librsvg2-bin). Run it again after a change to the SVG; the PNG files are
# committed, so that a build needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" org.tavolin.Tavolin.svg -o "org.tavolin.Tavolin-$size.png"
done
