#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs the whole test suite: unit and lab tests, the real-window tests, the
# packages (built, checked, installed into a fresh Debian), and the unit and lab tests (the fuzz
# run among them) again under AddressSanitizer and UndefinedBehaviorSanitizer, with the program
# itself taken through the six steps in a real window there. --native: the native build and its
# tests alone (no Windows, page or sanitizer builds).
#
#   bash tools/run-tests.sh [--native]
set -euo pipefail
native_only=0
case "${1-}" in
  "") ;;
  --native) native_only=1 ;;
  *) echo "usage: $0 [--native]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Warnings are errors here, in the Windows build and the page's as in the native ones.
export INCLINE_WERROR=ON

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev
[ "$native_only" = 0 ] || exit 0
bash tools/test-windows.sh || [ $? -eq 77 ]
bash tools/test-web.sh

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs" --target unit_tests x11_tests lab_tests incline-lab x-other-client
ctest --preset sanitize
