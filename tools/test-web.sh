#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser tests: builds the page (tools/build-web.sh: the cross-built libraries come from
# the cache after the first run) and the native scripted runner whose frames they compare with,
# installs the test driver (playwright-core, no browser download) and runs tests/web in
# Debian's Chromium, headless.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build-web.sh"
[ -e "$here/build/release/CMakeCache.txt" ] || (cd "$here" && cmake --preset release >/dev/null)
(cd "$here" && cmake --build --preset release -j "$(nproc)" --target incline-lab-script >/dev/null)
cd "$here/tests/web"
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node --test lesson.test.mjs
