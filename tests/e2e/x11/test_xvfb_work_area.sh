#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A panel that the desktop keeps free of windows (_NET_WORKAREA without its 70 pixels at the
# left of 1366x768): the window is fitted to what is left and centred there, not over the
# panel's strip (on the whole screen it would stand at x 35). No window manager, so no frame:
# 1600 x 720 at 0.81 is 1296 x 583, at x 70 and (768 - 583) / 2 = 92.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need xprop

start_xvfb 1366x768
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 70,0,1296,768
start_app
wait_window
expect_eq "window in the work area" "$(window_geometry)" "70,92 1296x583"
press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
