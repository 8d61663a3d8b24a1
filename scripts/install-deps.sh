#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format clang-tidy-22 git
  libgtest-dev libgmock-dev libbenchmark-dev
  libasound2-dev libespeak-ng-dev espeak-ng-data libsamplerate0-dev libvterm-dev libcli11-dev
  libsqlite3-dev libzip-dev libzstd-dev nettle-dev nlohmann-json3-dev libxlsxwriter-dev libicu-dev
  mnemosyne gnumeric edict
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
