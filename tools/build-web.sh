#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the lesson as a page for the browser: dist/web/incline-lab.html.
#
# The libraries under the program (zlib, libpng, pixman, FreeType, cairo) are cross-built once
# with Debian's Emscripten from Debian's own source packages, into the user's cache, and reused
# by every later run (tools/cross-deps.sh web).
#
#   tools/build-web.sh              the dependencies if missing, then the program and the page
#   tools/build-web.sh --deps-only  only the dependencies; prints their prefix
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

deps_only=0
for a in "$@"; do
  case $a in
    --deps-only) deps_only=1 ;;
    *) echo "usage: $0 [--deps-only]" >&2; exit 2 ;;
  esac
done

jobs=${INCLINE_JOBS:-$(nproc)}

bash "$here/tools/install-deps.sh" --web
# Debian's emcc finds its JavaScript helpers (acorn) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
command -v emcmake >/dev/null || { echo "build-web: emcmake is missing (bash tools/install-deps.sh --web)" >&2; exit 1; }
prefix=$(JOBS=$jobs bash "$here/tools/cross-deps.sh" web)
if [ "$deps_only" = 1 ]; then
  echo "$prefix"
  exit 0
fi

# --- The program and the page ---

build=$here/build/web
# CMake keeps what pkg-config told it: a build configured against the libraries of another key
# starts afresh, or it would go on linking those.
if [ -e "$build/CMakeCache.txt" ] && ! grep -q "$prefix/include" "$build/CMakeCache.txt"; then rm -rf "$build"; fi
# Only our cross-built libraries, never the machine's own.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
mkdir -p "$build"
emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DINCLINE_WEB_LINK_OPTIONS="${INCLINE_WEB_LINK_OPTIONS-}" -DINCLINE_WERROR="${INCLINE_WERROR:-OFF}" \
  -DINCLINE_TESTS=OFF -DINCLINE_BENCHMARKS=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target incline-lab
mkdir -p "$here/dist/web"
cp "$build/incline-lab.html" "$here/dist/web/incline-lab.html.tmp"
mv "$here/dist/web/incline-lab.html.tmp" "$here/dist/web/incline-lab.html"
echo "build-web: $here/dist/web/incline-lab.html ($(stat -c %s "$here/dist/web/incline-lab.html") bytes)"
