#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows program on Debian, into dist/windows/:
#   incline-lab.exe        the program, one file that needs nothing beside it (x86-64)
#   incline-lab-setup.exe  a per-user installer of it (Start-menu entry, uninstaller)
#   licences/              the licences of the program, its faces and the libraries in it
# Installs the cross tools when they are missing, cross-builds the libraries once into the
# user's cache (tools/cross-deps.sh windows), then the program and its test programs in build/windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
build=$root/build/windows
dist=$root/dist/windows

bash "$root/tools/install-deps.sh" --windows
prefix=$(JOBS=$jobs bash "$root/tools/cross-deps.sh" windows)

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DINCLINE_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DINCLINE_TESTS=ON -DINCLINE_BENCHMARKS=OFF \
  -DINCLINE_WERROR="${INCLINE_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$jobs"

rm -rf "$dist"
mkdir -p "$dist/licences"
cp "$build/incline-lab.exe" "$dist/"
cp "$root/LICENSE" "$dist/licences/incline-lab.txt"
for p in fonts-liberation2 fonts-dejavu-core libz-mingw-w64 mingw-w64-x86-64-dev gcc-mingw-w64-base; do
  cp "/usr/share/doc/$p/copyright" "$dist/licences/$p.txt"
done
cp "$prefix/share/licences/"*.txt "$dist/licences/"

version=$(sed -n 's/^project(incline-lab VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
makensis -V2 -DVERSION="$version" -DDIST="$dist" -DICON="$build/icons/incline-lab.ico" \
  "$root/packaging/windows/incline-lab.nsi"

echo "build-windows: $(du -h "$dist/incline-lab.exe" | cut -f1) $dist/incline-lab.exe"
echo "build-windows: $(du -h "$dist/incline-lab-setup.exe" | cut -f1) $dist/incline-lab-setup.exe"
