#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A display that cannot take 1600x900 keeps its mode; the window is centred on it, and on a
# desktop smaller than the window it is shown whole, scaled down to fit (here without a window
# manager, so without a frame: 1600x720 at 0.85 and at 0.8).
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"

# screen size -> window geometry
cases=(
  "1920x1080 160,180 1600x720"
  "1366x768 3,78 1360x612"
  "1280x700 0,62 1280x576"
)
for c in "${cases[@]}"; do
  read -r size pos geom <<<"$c"
  start_xvfb "$size"
  start_app
  wait_window
  expect_eq "display $size while running" "$(screen_size)" "$size"
  expect_eq "window on $size" "$(window_geometry)" "$pos $geom"
  press_key Escape
  wait_exit
  expect_eq "exit status on $size" "$APP_RC" "0"
  expect_eq "display $size after Esc" "$(screen_size)" "$size"
  kill -TERM "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null; SERVER_PID=""
  rm -f "$E2E_TMP/displayfd"
done
