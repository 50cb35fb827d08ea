#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The habits the test command holds the tree to (ctest runs this as habits.check_tree):
#   - every C++ file in src, tests, tools and perf is as clang-format (.clang-format) lays it out;
#   - each layer of src includes only what docs/ARCHITECTURE.md allows it:
#       outside ui/ and platform/, no header but the C++ standard library's in angle brackets
#         (no SDL, cairo, X11, Windows, emscripten or other system header);
#       ui/, platform/ and art/ include nothing of app/, bench/ or pages/;
#       art/ includes only ui/ and art/; ui/ only ui/ and platform/; platform/ only platform/;
#       of platform/, everything above it sees the seam alone (the headers at its top); a back
#       end's folder only the entry point that starts that back end includes; a back end
#       includes the seam and its own folder (X11 also the AT-SPI bridge's).
# Each offence is printed as FILE:LINE: what is wrong; the status is 1 when there is any.
# Usage: tools/check-tree.sh [SOURCE_DIR]   (default: the tree this script is in)
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2

status=0

# --- Formatting ---
if ! command -v clang-format >/dev/null; then
  echo "check-tree: clang-format is not installed (tools/install-deps.sh installs it)"
  exit 1
fi
mapfile -t sources < <(find src tests tools perf -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
# clang-format names every file, line and column it would change.
unformatted=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1 | grep -E '^[^ ]+:[0-9]+:[0-9]+: error' |
              sed -E 's/: error: .*/: not laid out as clang-format lays it out (clang-format -i FILE)/')
if [ -n "$unformatted" ]; then
  echo "$unformatted"
  status=1
fi

# --- Layers ---
# The entry points, and the back end each starts.
declare -A entry_points=([src/app/main.cpp]=x11 [src/app/main_web.cpp]=web [src/app/win32/main.cpp]=win32)

# One line per include in src: FILE:LINE:TARGET, TARGET in the brackets or quotes it was written with.
layer_of() { local p=${1#src/}; echo "${p%%/*}"; }
while IFS=: read -r file line target; do
  layer=$(layer_of "$file")
  name=${target:1:${#target}-2}
  case "$target" in
    '<'*)
      # The standard library's headers have neither an extension nor a folder.
      if [[ $layer != ui && $layer != platform && ( $name == *.* || $name == */* ) ]]; then
        echo "$file:$line: $layer/ includes the system header $target; only ui/ and platform/ may"
        status=1
      fi
      continue
      ;;
  esac
  to=${name%%/*}
  [[ $name == */* ]] || continue  # a header beside the file (tests' own), not a layer
  allowed=
  case "$layer" in
    platform) allowed="platform" ;;
    ui) allowed="ui platform" ;;
    art) allowed="art ui" ;;
    *) allowed="app bench pages art ui platform" ;;
  esac
  if [[ " $allowed " != *" $to "* ]]; then
    echo "$file:$line: $layer/ includes $to/ ($target); $layer/ may include only: $allowed"
    status=1
    continue
  fi
  # Within platform/: platform/NAME.h is the seam; platform/B/... is back end B's own.
  [[ $to == platform && $name == platform/*/* ]] || continue
  backend=${name#platform/}
  backend=${backend%%/*}
  own=
  case "$file" in
    src/platform/*/*) own=${file#src/platform/} own=${own%%/*} ;;
  esac
  case "$own:$backend" in
    "$backend:$backend" | x11:atspi) continue ;;
  esac
  if [[ -z $own && " ${entry_points[$file]:-} " == *" $backend "* ]]; then
    continue
  fi
  echo "$file:$line: includes the $backend back end's own $target; only its entry point and $backend/ may"
  status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src --include='*.cpp' --include='*.h' |
         sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1:\2:\3/')

# --- The seam's names ---
# The seam compiles after every system header a back end includes, without NOMINMAX: none of
# its names is a macro of theirs (X.h's None and Expose, windows.h's DELETE, ERROR, min, max...).
seam_after() {  # COMPILER HEADER...
  local cxx=$1 src="" h
  shift
  command -v "$cxx" >/dev/null || return 0
  for h in "$@"; do src+="#include <$h>"$'\n'; done
  src+='#include "platform/backend.h"'$'\n'
  if ! out=$(printf '%s' "$src" | "$cxx" -std=c++20 -fsyntax-only -Isrc -x c++ - 2>&1); then
    echo "src/platform/backend.h: does not compile after <$*> ($cxx):"
    echo "$out" | head -n 5
    status=1
  fi
}
if [ -e src/platform/backend.h ]; then  # a tree without the seam has nothing to compile here
  seam_after "${CXX:-c++}" X11/Xlib.h X11/Xutil.h X11/Xatom.h X11/XKBlib.h X11/keysym.h X11/cursorfont.h \
    X11/extensions/XShm.h X11/extensions/Xrandr.h
  seam_after x86_64-w64-mingw32-g++-posix windows.h windowsx.h mmsystem.h ole2.h oleacc.h
fi

exit $status
