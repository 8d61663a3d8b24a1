#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format clang-tidy-22 git
  libgtest-dev libgmock-dev libbenchmark-dev
  libasound2-dev libespeak-ng-dev espeak-ng-data libsamplerate0-dev libvterm-dev libcli11-dev
  libsqlite3-dev libzip-dev libzstd-dev zlib1g-dev nettle-dev nlohmann-json3-dev libxlsxwriter-dev libicu-dev
  mnemosyne gnumeric edict mecab-ipadic dict-freedict-eng-jpn
  tmux locales dpkg-dev man-db
  pkgconf debhelper lintian
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The FSRS optimizer's own binding, which a test reads the review-log export with, in a folder of
# the build (never the source tree, never a global install); skipped where there is no npm.
fsrs_modules="$(dirname "$0")/../build/node"
fsrs_binding=@open-spaced-repetition/binding@0.5.0
if command -v npm >/dev/null &&
  [ ! -f "$fsrs_modules/node_modules/@open-spaced-repetition/binding/package.json" ]; then
  mkdir -p "$fsrs_modules"
  npm install --prefix "$fsrs_modules" --no-save --no-audit --no-fund --loglevel=error \
    "$fsrs_binding"
fi
