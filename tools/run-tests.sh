#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs the whole test suite: unit and lab tests, the real-window tests, the
# packages (built, checked, installed into a fresh Debian), and the unit and lab tests (the fuzz
# run among them) again under AddressSanitizer and UndefinedBehaviorSanitizer, with the program
# itself taken through the six steps in a real window there.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake --preset release
# The release build preset builds the program alone; all targets here.
cmake --build --preset release -j "$jobs" --target all
ctest --preset release
bash tools/test-windows.sh || [ $? -eq 77 ]
bash tools/test-web.sh

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs" --target unit_tests lab_tests incline-lab x-other-client
ctest --preset sanitize
