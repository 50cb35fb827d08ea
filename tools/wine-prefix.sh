#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the Wine prefix the Windows tests run in, made once in the user's cache for this
# version of Wine (making one takes a quarter of a minute). Exits 77 when there is no Wine.
set -euo pipefail
command -v wine >/dev/null 2>&1 || { echo "wine-prefix: Wine (Debian package wine64) is not installed" >&2; exit 77; }
prefix=${XDG_CACHE_HOME:-$HOME/.cache}/incline-lab/$(wine --version | cut -d' ' -f1)
if [ ! -e "$prefix/.ready" ]; then
  rm -rf "$prefix"
  # No Mono or Gecko to install, and no display needed for it.
  (unset DISPLAY; WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1)
  WINEPREFIX=$prefix wineserver -w
  touch "$prefix/.ready"
fi
echo "$prefix"
