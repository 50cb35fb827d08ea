#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two displays side by side. Only the primary one is switched; the other one keeps touching its
# right edge, and the window is centred on the desktop that spans both. At the end the layout
# is as it was.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy

xrandr --addmode DUMMY1 1920x1080 2>/dev/null &&
  xrandr --output DUMMY1 --mode 1920x1080 --right-of DUMMY0 2>/dev/null ||
  skip "the dummy Xorg would not light a second output"
before="DUMMY0 1920x1080+0+0 DUMMY1 1920x1080+1920+0"

expect_eq "layout at start" "$(output_layout)" "$before"

start_app
wait_window
expect_eq "layout while running" "$(output_layout)" "DUMMY0 1600x900+0+0 DUMMY1 1920x1080+1600+0"
# desktop 3520 x 1080: ((3520 - 1600) / 2, (1080 - 720) / 2)
expect_eq "window" "$(window_geometry)" "960,180 1600x720"

press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
expect_eq "layout after Esc" "$(output_layout)" "$before"
expect_eq "screen after Esc" "$(screen_size)" "3840x1080"
