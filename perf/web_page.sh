#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The lesson's web page in headless Chromium: size, first frame, the pull up the board, idling
# (perf/web_page.mjs says what); then the first frame, the pull and idling in each of the three
# engines (perf/web_engines.mjs; WebKitGTK in an X server of its own). Builds the page and the
# test drivers first when missing.
#
#   perf/web_page.sh [PAGE] [RUNS] [IDLE_S]     (defaults: dist/web/incline-lab.html, 5, 5)
#   taskset -c 0,1 perf/web_page.sh ...          the same on two cores
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
page=${1:-$here/dist/web/incline-lab.html}
[ -e "$page" ] || bash "$here/tools/build-web.sh"
[ -d "$here/tests/e2e/web/node_modules/puppeteer-core" ] ||
  (cd "$here/tests/e2e/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
node "$here/perf/web_page.mjs" "$page" "${2:-5}" "${3:-5}"
INCLINE_WEB_PAGE=$page exec xvfb-run -a -s '-screen 0 1920x1080x24' node "$here/perf/web_engines.mjs" "${2:-5}" "${3:-5}"
