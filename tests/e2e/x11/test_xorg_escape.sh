#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up under an X server that has 1600x900: the display is switched to it, the window is
# centred on it at 0, 90; Esc ends the program and the display is back at 1920x1080.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy

start_app_switched
expect_eq "window" "$(window_geometry)" "0,90 1600x720"

press_key Escape
expect_clean_end "exit status" "display after Esc"
