#!/usr/bin/env bash
# The layer check fails on the includes that once slipped through it: a terminal source that
# includes a menu header, and a records source that includes one in angle brackets.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
git init -q .
mkdir -p menus platform/host records
echo '#pragma once' >menus/main_menu.h
echo '#pragma once' >menus/sub_menu.h
printf '#include <string>\n#include "records/records.h"\n' >records/records.cpp
echo '#pragma once' >records/records.h
printf '#include "platform/host/tick_counter.h"\n' >platform/host/tick_counter.cpp
echo '#pragma once' >platform/host/tick_counter.h
git add . && VANTRO_LAYER_ROOT=$tree "$check" >/dev/null

echo '#include "menus/main_menu.h"' >>platform/host/tick_counter.cpp
echo '#include <menus/sub_menu.h>' >>records/records.cpp
if out=$(VANTRO_LAYER_ROOT=$tree "$check"); then
  echo "the check passed a tree with upward includes"
  exit 1
fi
for expected in "platform/host/tick_counter.cpp includes menus/main_menu.h" \
  "records/records.cpp includes menus/sub_menu.h"; do
  grep -qF "$expected" <<<"$out" || { printf 'missing: %s\nin:\n%s\n' "$expected" "$out"; exit 1; }
done
