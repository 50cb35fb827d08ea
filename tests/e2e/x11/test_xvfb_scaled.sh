#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On screens that have no 1600x900 mode (a school laptop's 1366x768, a 1280x1024 monitor) the
# window is shown whole, scaled down, and the lesson can be done in it: clicks at the scaled
# places of the step buttons run the six steps, a click on a results cell takes the typing, and
# the window then shows exactly what the headless back end draws after the same actions at the
# same scale. No window manager, so no frame.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
BUILD="$(dirname "$BIN")"
[ -x "$BUILD/incline-lab-script" ] || skip "$BUILD/incline-lab-script is not built"
need import compare

# Centres of what is clicked, in layout pixels of the client area, and how long each step runs
# (its paced steps of 50 ms, with room to spare).
targets=(
  "Btn_exp1 507 634 1"
  "Btn_brus 1304 212 2.5"
  "Btn_brus_dviz 128 92 6.5"
  "Btn_h 128 122 2"
  "Btn_h_v 369 122 2"
  "Btn_s 128 152 2"
  "Btn_s_v 369 152 2"
  "Edit_F 504 584 0.5"
)

for size in 1366x768 1280x1024; do
  start_xvfb "$size"
  start_app
  wait_window
  read -r pos geom <<<"$(window_geometry)"
  IFS=, read -r wx wy <<<"$pos"
  IFS=x read -r ww wh <<<"$geom"
  IFS=x read -r sw sh <<<"$size"
  [ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le "$sw" ] && [ $((wy + wh)) -le "$sh" ] ||
    fail "on $size the window ($pos $geom) runs past the screen"
  note "window on $size: $pos $geom"
  script="$E2E_TMP/script.txt"
  : >"$script"
  for t in "${targets[@]}"; do
    read -r name x y wait_s <<<"$t"
    # The scale is the window's width over the layout's: the same rounding as the program's.
    click_at "$(awk -v v="$x" -v w="$ww" 'BEGIN { printf "%d", v * w / 1600 }')" \
             "$(awk -v v="$y" -v w="$ww" 'BEGIN { printf "%d", v * w / 1600 }')"
    sleep "$wait_s"
    echo "click $name" >>"$script"
    echo "wait $(awk -v s="$wait_s" 'BEGIN { printf "%d", s * 1000 }')" >>"$script"
  done
  xdotool type --delay 100 "1,4"
  sleep 0.5
  printf 'type 1,4\nshot %s\n' "$E2E_TMP/expected.png" >>"$script"
  "$BUILD/incline-lab-script" --screen "$size" --frame 0x0 "$script" >/dev/null || fail "the scripted runner failed"
  import -window "$WIN" "$E2E_TMP/shown.png"
  differing="$(compare -metric AE "$E2E_TMP/shown.png" "$E2E_TMP/expected.png" null: 2>&1 || true)"
  expect_eq "pixels that differ from the headless frame on $size" "$differing" "0"
  press_key Escape
  wait_exit
  expect_eq "exit status on $size" "$APP_RC" "0"
  kill -TERM "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null; SERVER_PID=""
  rm -f "$E2E_TMP/displayfd"
done
