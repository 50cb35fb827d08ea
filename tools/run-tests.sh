#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs the whole test suite: unit and lab tests, the real-window tests, the
# packages (built, checked, installed into a fresh Debian), and the unit and lab tests (the fuzz
# run among them) again under AddressSanitizer and UndefinedBehaviorSanitizer, with the program
# itself taken through the six steps in a real window there.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Warnings are errors here, in the Windows build and the page's as in the native ones.
export INCLINE_WERROR=ON

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev
bash tools/test-windows.sh || [ $? -eq 77 ]
bash tools/test-web.sh

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs" --target unit_tests lab_tests incline-lab x-other-client
ctest --preset sanitize
