#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers, lowest
# first; a folder may include its own headers and those of any layer listed before it.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(
  "platform platform/screen"
  "console"
  "records"
  "run"
  "cards"
  "startup"
  "study"
  "games"
  "menus"
  "program"
  "editions/desktop editions/palm"
  "platform/host platform/sim"
  "apps apps/vantro apps/vantro-palm"
)

# The layer of a folder, or nothing for tests, benchmarks and fuzz targets, which may use all.
rank_of() {
  local folder=$1 i
  for i in "${!layers[@]}"; do
    for f in ${layers[$i]}; do
      if [ "$f" = "$folder" ]; then
        echo "$i"
        return 0
      fi
    done
  done
  return 0
}

status=0
while IFS= read -r file; do
  own=$(rank_of "$(dirname "$file")")
  [ -n "$own" ] || continue
  while IFS= read -r included; do
    theirs=$(rank_of "$(dirname "$included")")
    if [ -z "$theirs" ]; then
      echo "$file includes $included, which is in no layer"
      status=1
    elif [ "$theirs" -gt "$own" ]; then
      echo "$file includes $included, a layer above its own"
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files '*.cpp' '*.h')
[ "$status" -eq 0 ] && echo "layers: every include runs down"
exit "$status"
