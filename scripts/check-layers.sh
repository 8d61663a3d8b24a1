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
  "deck"
  "startup"
  "study"
  "games"
  "menus"
  "program"
  "editions/desktop editions/palm"
  "platform/host platform/sim"
  "apps apps/vantro apps/vantro-palm apps/vantro-deck"
)

# The deck tool stands beside the drill programs rather than on them: its folders use the card
# store and the layers below it only, and none of the drill programs' folders uses them.
tool_folders=" deck apps/vantro-deck "
tool_may_use=" platform records run cards deck "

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
  folder=$(dirname "$file")
  own=$(rank_of "$folder")
  [ -n "$own" ] || continue
  while IFS= read -r included; do
    theirs=$(rank_of "$(dirname "$included")")
    if [[ "$tool_folders" == *" $folder "* && "$tool_may_use" != *" $(dirname "$included") "* ]]; then
      echo "$file includes $included, which the deck tool does not use"
      status=1
    elif [[ "$tool_folders" != *" $folder "* && "$tool_folders" == *" $(dirname "$included") "* ]]; then
      echo "$file includes $included, a header of the deck tool"
      status=1
    elif [ -z "$theirs" ]; then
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
