#!/usr/bin/env bash
# Builds and runs every test: the include layers and the format checked, the normal build with
# warnings fatal, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${VANTRO_FUZZ_SECONDS:-10}

echo "== layers and format"
scripts/check-layers.sh
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRO_WERROR=ON \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

echo "== the Debian package, unpacked into a scratch root"
rm -f build/vantro_*.deb
(cd build && cpack -G DEB >/dev/null)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -f build/vantro_*.deb Depends | grep -q libasound2
dpkg -x build/vantro_*.deb "$root"
"$root/usr/bin/vantro" --version
"$root/usr/bin/vantro-palm" --version
for page in vantro vantro-palm; do
  MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null | (! grep .)
done
test -f "$root/usr/share/doc/vantro/examples/VANTRO.HST"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTRO_WERROR=ON -DVANTRO_SANITIZE=ON \
  -DVANTRO_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan -j "$jobs" --output-on-failure

echo "== fuzz each target for ${fuzz_seconds} s"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTRO_SANITIZE=ON -DVANTRO_FUZZ=ON -DVANTRO_TESTS=OFF -DVANTRO_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  corpus="build-fuzz/corpus/$(basename "$target")"
  mkdir -p "$corpus"
  echo "-- $(basename "$target")"
  "$target" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
done
echo "all tests passed"
