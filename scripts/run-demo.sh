#!/usr/bin/env bash
# Builds vantro and runs it on the bundled demo deck, in a scratch folder outside the tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target "${VANTRO_PROGRAM:-vantro}"
scratch="${VANTRO_DEMO_DIR:-${TMPDIR:-/tmp}/vantro-demo}"
mkdir -p "$scratch"
for f in "$root"/data/demo/VANTRO.*; do
  [ -e "$scratch/$(basename "$f")" ] || cp "$f" "$scratch/"
done
cd "$scratch"
exec "$root/build/${VANTRO_PROGRAM:-vantro}"
