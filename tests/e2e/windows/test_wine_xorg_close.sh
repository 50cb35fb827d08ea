#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A close from the window manager (its close box; Alt+F4 is Openbox's key for it) reaches the
# program as Windows' WM_CLOSE and ends it like Esc: status 0, the display back at 1920x1080.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
start_on_xorg openbox
xdotool windowactivate --sync "$WIN" 2>/dev/null || true
xdotool key alt+F4
wait_exit
expect_eq "exit status" "$APP_RC" "0"
expect_display "display after the close" "1920x1080"
