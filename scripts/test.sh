#!/usr/bin/env bash
# Builds and runs every test and check, each once: the format; the Debian package, its
# optimised programs built with gcc and warnings fatal, checked by lintian; one clang build of
# everything under AddressSanitizer and UndefinedBehaviorSanitizer with warnings fatal, on which
# the layers of its includes and symbols and clang-tidy are checked, every test runs (the
# terminal tests on the packaged programs) and every fuzz target runs a short while; and the
# tests of threads under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
fuzz_parallel=$((jobs < 8 ? jobs : 8))
fuzz_targets=$(find fuzz -maxdepth 1 -name '*.cpp' | wc -l)
# Each target fuzzes 10 s where the cores allow, less where they do not, so that the stage keeps
# to about a minute on a machine of two cores (never under 4 s a target: the committed seeds
# alone take a second or two to replay). VANTRO_FUZZ_SECONDS sets it.
fuzz_seconds=$((60 * fuzz_parallel / (fuzz_targets > 0 ? fuzz_targets : 1)))
fuzz_seconds=$((fuzz_seconds > 10 ? 10 : fuzz_seconds < 4 ? 4 : fuzz_seconds))
fuzz_seconds=${VANTRO_FUZZ_SECONDS:-$fuzz_seconds}
stage() { echo "== $1 (at ${SECONDS} s)"; }

stage "format"
# Every source the build takes, files not yet added to git among them.
git ls-files -co --exclude-standard '*.cpp' '*.h' | while IFS= read -r f; do
  if [ -e "$f" ]; then printf '%s\n' "$f"; fi
done | xargs clang-format --dry-run --Werror

stage "the Debian package: dpkg-buildpackage, lintian, unpacked into a scratch root"
# dpkg-buildpackage writes its results beside the tree it builds, so it builds a copy of the
# checkout in a scratch folder; the package goes to build/. The package build compiles the
# programs alone (debian/rules), optimised with the distribution's flags and here with
# warnings fatal, and makes no debug symbol package.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/vantro"
git ls-files -z -co --exclude-standard | while IFS= read -r -d '' f; do
  if [ -e "$f" ]; then printf '%s\0' "$f"; fi
done | xargs -0 cp --parents -t "$scratch/vantro"
if ! (cd "$scratch/vantro" && DEB_BUILD_OPTIONS="nocheck noautodbgsym" DEB_CXXFLAGS_APPEND=-Werror \
  dpkg-buildpackage -us -uc -b -j"$jobs" >"$scratch/build.log" 2>&1); then
  tail -n 40 "$scratch/build.log"
  exit 1
fi
lintian --fail-on error,warning "$scratch"/vantro_*.changes
mkdir -p build
rm -f build/vantro_*.deb
mv "$scratch"/vantro_*.deb build/
deb=$(echo build/vantro_*.deb)
version=$(dpkg-deb -f "$deb" Version)
# The sound and speech libraries are loaded when first wanted, so dpkg-shlibdeps cannot see
# them: the tones need ALSA, and speech (eSpeak NG and the sample rate converter), which is off
# unless asked for, is recommended.
dpkg-deb -f "$deb" Depends | grep -q libasound2
dpkg-deb -f "$deb" Recommends | grep -q libespeak-ng1
dpkg-deb -f "$deb" Recommends | grep -q libsamplerate0
(! dpkg-deb -f "$deb" Depends | grep -q libsamplerate0)
# Unpacked beside the package, where it stays: the terminal tests run its programs, also when a
# test is run again by hand after this script.
root="$PWD/build/package-root"
rm -rf "$root"
dpkg -x "$deb" "$root"
for program in vantro vantro-palm vantro-deck; do
  # Each program says the version of the package (debian/changelog) it came in.
  said=$("$root/usr/bin/$program" --version)
  echo "$said"
  [ "$said" = "$program $version" ]
  # sed reads the page to its end: head would leave zcat a closed pipe (SIGPIPE under pipefail).
  zcat "$root/usr/share/man/man1/$program.1.gz" | sed -n 1,2p | grep " $version\" \"User Commands\"" >/dev/null
  MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$program.1.gz" 2>&1 >/dev/null | (! grep .)
done
for doc in README.md.gz changelog.gz copyright examples/VANTRO.HST; do
  test -f "$root/usr/share/doc/vantro/$doc"
done
# The packaged deck tool reads the packaged demo deck.
"$root/usr/bin/vantro-deck" check "$root/usr/share/doc/vantro/examples/VANTRO.HST"

stage "build under AddressSanitizer and UndefinedBehaviorSanitizer, warnings fatal"
# One tree for the tests and the fuzz targets: clang, the sanitizers, libFuzzer's coverage in
# every library. The terminal tests run the packaged programs: what users run, optimised and
# hardened.
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_CXX_COMPILER=clang++ -DVANTRO_WERROR=ON -DVANTRO_SANITIZE=ON -DVANTRO_FUZZ=ON \
  -DVANTRO_TEST_PROGRAMS="$root/usr/bin" >/dev/null
cmake --build build-san -j "$jobs"

stage "layers: the includes of every folder, and the symbols of every library"
scripts/check-layers.sh build-san

stage "clang-tidy over every source of the programs"
# clang-tidy 22 leaves the system headers' declarations alone: a third of the time of 14's.
# The folders of .clang-tidy's HeaderFilterRegex, under this tree: clang-tidy matches the filter
# against a header's whole path, so the sources and the headers checked are named from here.
ours="$PWD/($(sed -n 's/^HeaderFilterRegex: .\^(\(.*\))\/.$/\1/p' .clang-tidy))/"
run-clang-tidy-22 -quiet -clang-tidy-binary clang-tidy-22 -p build-san -j "$jobs" \
  -header-filter="$ours" "$ours" >build-san/clang-tidy.log 2>&1 ||
  { grep -E 'warning:|error:' -A3 build-san/clang-tidy.log | head -n 60; exit 1; }

stage "every test, the terminal tests on the packaged programs"
ctest --test-dir build-san -j "$jobs" --output-on-failure

stage "the tests of threads under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTRO_WERROR=ON -DVANTRO_THREAD_SANITIZE=ON \
  -DVANTRO_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target test_threads
# The reports go to files of their own: a test that takes the program's standard error for itself
# would otherwise swallow the report and leave only the status.
rm -f build-tsan/race.*
if ! TSAN_OPTIONS="halt_on_error=1 log_path=$PWD/build-tsan/race" build-tsan/tests/test_threads; then
  cat build-tsan/race.* 2>/dev/null || true
  exit 1
fi

stage "fuzz each target for ${fuzz_seconds} s"
# The targets run side by side, as many at once as there are cores (at most eight), each from
# its scratch corpus and the committed seeds in fuzz/corpus/<target>/ (which hold every edge the
# last long campaign reached, see fuzz/corpus/make_seeds.py); a crash fails the stage
# and leaves its input in build-san/artifacts/.
mkdir -p build-san/artifacts
fuzz_one() {
  local target=$1 name out
  name=$(basename "$target")
  local corpus="build-san/corpus/$name" seeds="fuzz/corpus/${name#fuzz_}"
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds=
  if ! out=$("$target" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 \
    -artifact_prefix=build-san/artifacts/ "$corpus" $seeds 2>&1); then
    printf -- '-- %s FAILED\n%s\n' "$name" "$(tail -n 40 <<<"$out")"
    return 1
  fi
  printf -- '-- %s\n%s\n' "$name" "$(grep -E '^(#[0-9]+|Done )' <<<"$out" | tail -n 2)"
}
export -f fuzz_one
export fuzz_seconds
find build-san/fuzz -maxdepth 1 -name 'fuzz_*' -type f -executable | sort |
  xargs -P "$fuzz_parallel" -I{} bash -c 'fuzz_one "$1"' _ {}
echo "all tests passed (in ${SECONDS} s)"
