#!/usr/bin/env bash
# The program's folders form layers: each may include only its own headers and those of the
# layers before it in LAYERS (cli sits beside qt and may not include it). Prints every include
# that points the wrong way and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS=(text ui project training scoring commands pictures qt)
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

if [ "$bad" -ne 0 ]; then
  echo "layering: includes above point against the order ${LAYERS[*]} (cli beside qt)" >&2
  exit 1
fi
echo "layering: every include follows ${LAYERS[*]} (cli beside qt)"
