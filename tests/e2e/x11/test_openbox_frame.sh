#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager that frames the window, the outer size is still 1600x720 (the client is
# that less the frame), the outer corner is still at 0, 90, and a close from the window manager
# (Alt+F4 is Openbox's) ends the program like Esc does. The window's class is the one the desktop
# entry names, so a panel puts the running lesson under its launcher.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy
start_openbox

start_app_switched
read -r l r t b <<<"$(frame_extents)"
[ -n "$b" ] || fail "openbox reported no frame extents"
note "frame: left $l, right $r, top $t, bottom $b"
# The program fits its client into the frame once it learns the frame's size: a moment later
# on a busy machine.
expect_eventually "client area" "$((0 + l)),$((90 + t)) $((1600 - l - r))x$((720 - t - b))" window_geometry
entry="$(dirname "$0")/../../../data/io.github.incline_lab.InclineLab.desktop"
expect_eq "the window's class against the desktop entry's StartupWMClass" \
  "$(xprop -id "$WIN" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')" \
  "$(sed -n 's/^StartupWMClass=//p' "$entry")"

xdotool key alt+F4
expect_clean_end "exit status" "display after the close"
