#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under Xorg with 1600x900 among its modes, Wine's ChangeDisplaySettingsA drives XRandR: the
# program's request switches the display to 1600x900, the window is centred on it (outer corner
# at 0, 90), and after Esc the display is back at 1920x1080.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
start_on_xorg
client_area
side=$(((1600 - CW) / 2))
expect_eq "outer corner" "$((CX - side)),$((CY - (720 - CH - side)))" "0,90"

press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
expect_display "display after Esc" "1920x1080"
