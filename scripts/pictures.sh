#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Makes the README's and the metainfo's pictures from the demo corpus with the project's own
# code: the main window at 1024x768 after Score > Trial with its report in the pane, the chart
# window of that run (both drawn by the desktop program's windows on Qt's offscreen platform)
# and the first screen of the HTML evaluation report that 'tavolin-cli report' writes (taken by
# headless Chromium when it is installed; without it the report is written and the picture left
# as is).
#
# Usage: bash scripts/pictures.sh     (BUILD_DIR overrides build/; the pictures go to
#                                      docs/pictures/)
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
BUILD_DIR=${BUILD_DIR:-build}
cli="$repo/$BUILD_DIR/app/cli/tavolin-cli"
window="$repo/$BUILD_DIR/tests/chart_window_picture"
main="$repo/$BUILD_DIR/tests/main_window_picture"
out="$repo/docs/pictures"
for program in "$cli" "$window" "$main"; do
  [ -x "$program" ] || { echo "pictures: $program is not built (bash scripts/build.sh)" >&2; exit 1; }
done

corpus="$(bash scripts/fetch-corpus.sh | tail -n 1)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The project's data source goes into ODBC files of the script's own; the user's stay as they are.
driver=$(odbcinst -q -d -n SQLite3 2>/dev/null | sed -n 's/^Driver=//p' | head -n1)
printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%s\n' \
  "${driver:-/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so}" >"$work/odbcinst.ini"
: >"$work/odbc.ini"
export ODBCSYSINI="$work" ODBCINSTINI=odbcinst.ini ODBCINI="$work/odbc.ini" HOME="$work" \
  TAVOLIN_SETTINGS_DIR="$work"

groups=(1-easy-ham 2-hard-ham 3-spam)
join() { local IFS=,; echo "$*"; }
train=() trial=()
for g in "${groups[@]}"; do
  train+=("$corpus/train/$g")
  trial+=("$corpus/trial/$g")
done
project="$work/demo/tavolin_demo.tvl"
mkdir -p "$work/demo"
"$cli" new "$project" --groups 3 --train "$(join "${train[@]}")" --trial "$(join "${trial[@]}")" >/dev/null
"$cli" train "$project" words >/dev/null
"$cli" score "$project" trial --log >/dev/null
"$cli" report "$project" trial --html "$work/report.html"

mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$main" "$project" "$out/main-window.png"
echo "pictures: $out/main-window.png" >&2
QT_QPA_PLATFORM=offscreen "$window" "$work/demo/tavolin_demo.csv" "$out/chart-window.png"
echo "pictures: $out/chart-window.png" >&2

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "pictures: no chromium; $out/report.png left as it is" >&2
  exit 0
fi
# Root may not use Chromium's sandbox; the page is the script's own file.
"$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1180,820 \
  --screenshot="$out/report.png" "file://$work/report.html" >/dev/null 2>&1
echo "pictures: $out/report.png" >&2
