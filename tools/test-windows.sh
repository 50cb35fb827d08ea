#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows tests, part of tools/run-tests.sh: builds the Windows files (tools/build-windows.sh),
# then runs under Wine the unit and lab tests built for Windows, the screens of the Windows and
# the native scripted runners side by side, the real-window tests (Xvfb, Xorg with the dummy
# driver) and the installer. Needs the native build (build/release) for the scripted runner.
# Exits 77 when there is no Wine at all. WINEPREFIX, when set, names the prefix to run in (a copy
# of the shared one, for runs side by side); by default the one tools/wine-prefix.sh makes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/build-windows.sh
status=0
[ -n "${WINEPREFIX-}" ] || WINEPREFIX=$(bash tools/wine-prefix.sh) || status=$?
if [ "$status" -eq 77 ]; then
  echo "SKIP: the Windows tests need Wine (Debian package wine64), which is not installed" >&2
  exit 77
fi
[ "$status" -eq 0 ] || exit "$status"
export WINEPREFIX WINEDEBUG=-all
# No Mono or Gecko to install, and no menu entries made for the programs the tests install.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -x build/release/incline-lab-script ] || cmake --build --preset release --target incline-lab-script

ctest --test-dir build/windows --output-on-failure
