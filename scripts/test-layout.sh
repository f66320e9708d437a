#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The program's folders form layers: each may include only its own headers and those of the
# layers before it in LAYERS (cli sits beside qt and may not include it). Prints every include
# that points the wrong way and fails when there is one; likewise every source file without its
# licence line.
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS=(text sources ui project training scoring evaluation commands pictures qt)
rank() {
  local i
  for i in "${!LAYERS[@]}"; do
    [ "${LAYERS[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  [ "$1" = cli ] && { rank qt; return; }  # same rank as qt, but never qt itself
  echo -1
}

bad=0
while IFS=: read -r file _ line; do
  from=${file#app/}; from=${from%%/*}
  to=$(sed -n 's/.*#include "\([a-z_]*\)\/.*/\1/p' <<<"$line")
  [ -n "$to" ] || continue
  rf=$(rank "$from"); rt=$(rank "$to")
  [ "$rt" -ge 0 ] || continue
  if [ "$rt" -gt "$rf" ] || { [ "$from" = cli ] && [ "$to" = qt ]; } ||
     { [ "$from" = qt ] && [ "$to" = cli ]; }; then
    echo "layering: $file includes $to/ ($line)"
    bad=1
  fi
done < <(git grep -n '#include "' -- 'app/*.cpp' 'app/*.h')

# Every source file names its licence near its top, as the packages' copyright file says.
unlicensed=0
while read -r file; do
  if ! head -3 "$file" | grep -q 'SPDX-License-Identifier: Apache-2.0'; then
    echo "licence: $file has no SPDX-License-Identifier line in its first three lines"
    unlicensed=1
  fi
done < <(git ls-files -- '*.cpp' '*.h' '*.c' '*.sh' '*.py' '*.cmake' '*CMakeLists.txt' '*.sql' \
           '*.cpp.in' '*.desktop')

if [ "$bad" -ne 0 ]; then
  echo "layering: includes above point against the order ${LAYERS[*]} (cli beside qt)" >&2
  exit 1
fi
if [ "$unlicensed" -ne 0 ]; then
  echo "licence: the files above lack their licence line" >&2
  exit 1
fi
echo "layering: every include follows ${LAYERS[*]} (cli beside qt)"
