#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser tests: builds the page (tools/build-web.sh: the cross-built libraries come from
# the cache after the first run) and the native scripted runner whose frames they compare with,
# installs the test driver (playwright-core, no browser download) and runs tests/web in
# Debian's Chromium, headless.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build-web.sh"
if [ ! -x "$here/build/release/incline-lab-script" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target incline-lab-script
fi
cd "$here/tests/web"
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node --test lesson.test.mjs
