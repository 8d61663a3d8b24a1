#!/usr/bin/env bash
# Holds every folder of the programs to the folders it may use: its includes, in both forms, and,
# given a built tree, the symbols its library takes from the other libraries. Prints what each
# folder uses, and fails on anything else.
#   scripts/check-layers.sh [BUILD_DIR]
# VANTRO_LAYER_ROOT names another tree to check (the check's own test uses it).
set -euo pipefail
root=${VANTRO_LAYER_ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
build=${1:+$(cd "$1" && pwd)}
cd "$root"

# The layers, lowest first: a folder may use the folders of its own layer and of every layer
# listed before it.
layers=(
  "platform platform/screen"
  "records"
  "card_format"
  "console"
  "run"
  "cards"
  "startup"
  "study"
  "games"
  "menus"
  "program"
)
# What the deck tool's rooms rest on, below the drill's layers.
deck_base="platform platform/screen records card_format"
# The rooms under the deck tool's command line, which uses them all.
deck_rooms="deck_tool/model deck_tool/sqlite deck_tool/delimited deck_tool/log deck_tool/tables"
deck_rooms+=" deck_tool/anki deck_tool/mnemosyne deck_tool/stats deck_tool/make deck_tool/merge"
# The folders beside the layers, each with what it may use besides itself ("layers" stands for
# every folder of the layers above). No layer may use any of them.
declare -A beside=(
  [platform/host/terminal]="platform platform/screen"
  [platform/host/sound]="platform platform/screen"
  [platform/host/speech]="platform platform/screen platform/host/sound"
  [platform/host]="platform platform/screen platform/host/terminal platform/host/sound platform/host/speech"
  [platform/sim]="platform platform/screen"
  # The deck tool's rooms, each above those it names: the deck model under every format, the
  # formats side by side (none uses another), the command line on top of them all.
  [deck_tool/model]="$deck_base"
  [deck_tool/sqlite]="$deck_base deck_tool/model"
  [deck_tool/delimited]="$deck_base deck_tool/model"
  [deck_tool/log]="$deck_base deck_tool/model"
  [deck_tool/tables]="$deck_base deck_tool/model deck_tool/delimited"
  [deck_tool/anki]="$deck_base deck_tool/model deck_tool/sqlite deck_tool/delimited deck_tool/log"
  [deck_tool/mnemosyne]="$deck_base deck_tool/model deck_tool/sqlite"
  [deck_tool/stats]="$deck_base deck_tool/model deck_tool/log"
  [deck_tool/make]="$deck_base deck_tool/model"
  [deck_tool/merge]="$deck_base deck_tool/model deck_tool/log"
  [deck_tool/command]="$deck_base $deck_rooms"
  [editions/desktop]="layers"
  [editions/palm]="layers"
  [apps]="layers platform/host platform/host/sound platform/host/speech"
  [apps/vantro]="layers apps editions/desktop"
  [apps/vantro-palm]="layers apps editions/palm"
  [apps/vantro-deck]="$deck_base deck_tool/command"
)
# Tests, benchmarks, fuzz targets and the build tools may use every folder.
unchecked_prefixes="tests/ bench/ fuzz/ tools/"

all_layers=" ${layers[*]} "

# The folders `folder` may use, itself included, separated and surrounded by spaces; nothing
# for a folder the tables do not know.
may_use() {
  local folder=$1 i f list=""
  for i in "${!layers[@]}"; do
    list+=" ${layers[$i]}"
    for f in ${layers[$i]}; do
      if [ "$f" = "$folder" ]; then
        echo "$list "
        return 0
      fi
    done
  done
  if [ -n "${beside[$folder]+set}" ]; then
    echo " $folder ${beside[$folder]//layers/$all_layers} "
  fi
}

# The static library a folder's sources are built into.
library_of() {
  case $1 in
    platform | platform/screen) echo vantro_platform ;;
    platform/host) echo vantro_host ;;
    platform/host/*) echo "vantro_${1#platform/host/}" ;;
    platform/sim) echo vantro_sim ;;
    editions/*) echo "vantro_edition_${1#editions/}" ;;
    deck_tool/command) echo vantro_deck_tool ;;
    deck_tool/*) echo "vantro_deck_${1#deck_tool/}" ;;
    apps | apps/*) ;;
    *) echo "vantro_$1" ;;
  esac
}

# Every source the build takes: a file not yet added to git is built too.
files=$(git ls-files -co --exclude-standard '*.cpp' '*.h' | while IFS= read -r f; do
  if [ -e "$f" ]; then printf '%s\n' "$f"; fi
done)
project_folders=" $(xargs -n1 dirname <<<"$files" | sort -u | tr '\n' ' ') "
declare -A allowed uses
status=0

while IFS= read -r file; do
  folder=$(dirname "$file")
  case " $unchecked_prefixes " in *" ${file%%/*}/ "*) continue ;; esac
  [ -n "${allowed[$folder]+set}" ] || allowed[$folder]=$(may_use "$folder")
  if [ "${allowed[$folder]}" = "" ]; then
    echo "$file is in a folder that has no place in the layers (scripts/check-layers.sh)"
    status=1
    continue
  fi
  while IFS=' ' read -r form included; do
    dir=$(dirname "$included")
    if [[ "$project_folders" != *" $dir "* ]]; then
      # A quoted include must name a header of the project; an angle one may be the system's.
      if [ "$form" = quote ]; then
        echo "$file includes \"$included\", which is in no folder of the project"
        status=1
      fi
      continue
    fi
    [ "$dir" = "$folder" ] || uses[$folder]+=" $dir"
    if [[ "${allowed[$folder]}" != *" $dir "* ]]; then
      echo "$file includes $included, from $dir/, which $folder/ may not use"
      status=1
    fi
  done < <(sed -n -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/quote \1/p' \
    -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/angle \1/p' "$file")
done <<<"$files"

# The symbols each library takes from another library of the project must come from one whose
# folders it may use; the order of a link line would hide such a call.
if [ -n "$build" ]; then
  declare -A folders_of_library
  for folder in ${!allowed[*]}; do
    library=$(library_of "$folder")
    [ -n "$library" ] && folders_of_library[$library]+=" $folder"
  done
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  for library in "${!folders_of_library[@]}"; do
    archive="$build/lib$library.a"
    [ -f "$archive" ] || continue
    nm -g --defined-only --format=posix "$archive" 2>/dev/null |
      awk -v lib="$library" 'NF >= 2 && $1 !~ /:$/ { print $1, lib }' >>"$scratch/defined"
    nm -g -u --format=posix "$archive" 2>/dev/null |
      awk 'NF >= 2 && $1 !~ /:$/ { print $1 }' | sort -u >"$scratch/undefined.$library"
  done
  sort -u -o "$scratch/defined" "$scratch/defined"
  for library in "${!folders_of_library[@]}"; do
    [ -f "$scratch/undefined.$library" ] || continue
    may=" "
    for folder in ${folders_of_library[$library]}; do
      for f in ${allowed[$folder]}; do may+="$(library_of "$f") "; done
    done
    # A symbol counts as taken from another library only when no library it may use has it.
    awk -v may="$may" -v self="$library" '
      FNR == NR { if (index(may, " " $2 " ")) ok[$1] = 1; else from[$1] = from[$1] " " $2; next }
      !($1 in ok) && ($1 in from) { print self ": takes " $1 " from" from[$1] }
    ' "$scratch/defined" "$scratch/undefined.$library" >"$scratch/taken.$library"
    if [ -s "$scratch/taken.$library" ]; then
      head -n 5 "$scratch/taken.$library" | c++filt
      status=1
    fi
  done
fi

if [ "$status" -eq 0 ]; then
  echo "layers: every folder uses only what it may"
  for folder in $(printf '%s\n' "${!allowed[@]}" | sort); do
    used=$(tr ' ' '\n' <<<"${uses[$folder]:-}" | sed '/^$/d' | sort -u | tr '\n' ' ')
    printf '  %-20s %s\n' "$folder" "${used:-(nothing)}"
  done
  [ -z "$build" ] || echo "layers: every library takes symbols only from those it may use"
fi
exit "$status"
