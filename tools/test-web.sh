#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser tests: builds the page (tools/build-web.sh: the cross-built libraries come from
# the cache after the first run) and the native scripted runner whose frames they compare with,
# installs the test drivers (playwright-core, puppeteer-core, selenium-webdriver; no browser
# download) and runs tests/e2e/web, one file at a time: the lesson and its accessibility tree (the
# table every bridge shares, the lesson by keys alone) in Debian's Chromium, headless, and the
# lesson, the devices, the hidden tab and the lesson by keys alone in Chromium, Firefox ESR and
# WebKitGTK (in an X server of its own, which WebKitGTK's browser needs).
# INCLINE_ENGINES=chromium,firefox,webkitgtk picks engines.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build-web.sh"
[ -e "$here/build/release/CMakeCache.txt" ] || (cd "$here" && cmake --preset release >/dev/null)
(cd "$here" && cmake --build --preset release -j "$(nproc)" --target incline-lab-script >/dev/null)
cd "$here/tests/e2e/web"
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node --test --test-concurrency=1 accessibility.test.mjs
# Screens up to 3 x the phone's 844 CSS pixels.
xvfb-run -a -s '-screen 0 3840x3200x24' node --test --test-concurrency=1 lesson.test.mjs devices.test.mjs keyboard.test.mjs
