#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a start does with a saved mode it finds on the server, and a lesson whose output is
# turned off:
# - left by a lesson killed with its guard, then the administrator set 1280x1024 by hand: the
#   left-over is not applied; the start saves 1280x1024 and Esc gives it back;
# - forged (1024x768 at 100x100 mm, a mode with no such density), alone or with a forged mark of
#   a switch to the 1600x900 the display is in: ignored, with a warning naming it;
# - the output turned off while the lesson runs: Esc says so and leaves it off, and the next
#   lesson starts and ends as usual.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy
xrandr --fbmm 531x299
START="1920x1080 pixels (531x299 millimeters)"
OUTPUT="$(xrandr --current | awk '/ connected/ {print $1; exit}')"
PROPS=(_INCLINE_LAB_SAVED_MODE _INCLINE_LAB_SWITCH)
FORGED="1024,768,1024,768,100,100"
props_gone() { [ "$(xprop -root "${PROPS[@]}" 2>&1 | grep -c 'not found')" = 2 ]; }
back_to_start() {
  xrandr --output "$OUTPUT" --mode 1920x1080 --fbmm 531x299
  expect_eq "display reset" "$(screen_physical)" "$START"
}
# Runs a lesson to its Esc; the display while it runs must be 1600x900.
lesson() {
  start_app
  wait_window
  expect_eq "display while the lesson runs, $1" "$(screen_size)" "1600x900"
  press_key Escape
  wait_exit
  expect_eq "exit status, $1" "$APP_RC" "0"
}

note "--- the administrator's mode change over a left-over"
start_app
wait_window
kill -KILL "$(ps -o pid= --ppid "$APP_PID" | tr -d ' ')"  # the guard first
sleep 0.2
kill -KILL "$APP_PID"
wait_exit
xprop -root _INCLINE_LAB_SAVED_MODE | grep -q '= 1920, 1080,' || fail "no left-over saved mode"
xrandr --output "$OUTPUT" --mode 1280x1024
expect_eq "display set by hand" "$(screen_size)" "1280x1024"
lesson "over the left-over"
expect_eq "display after Esc, over the left-over" "$(screen_size)" "1280x1024"
expect_eq "stderr, over the left-over" "$(cat "$E2E_TMP/app.err")" ""
props_gone || fail "saved mode left on the server after Esc: $(xprop -root "${PROPS[@]}")"
back_to_start

WARNING="incline-lab: warning: the display mode left on the X server (_INCLINE_LAB_SAVED_MODE = 1024, 768, 1024, 768, 100, 100) is not one this screen had before a lesson switched it; it is ignored"
note "--- a forged saved mode alone"
xprop -root -f _INCLINE_LAB_SAVED_MODE 32c -set _INCLINE_LAB_SAVED_MODE "$FORGED"
lesson "forged alone"
expect_eq "display after Esc, forged alone" "$(screen_physical)" "$START"
expect_eq "stderr, forged alone" "$(cat "$E2E_TMP/app.err")" "$WARNING"
props_gone || fail "the forged mode left on the server"

note "--- a forged saved mode with a forged mark, the display in 1600x900 by hand"
xrandr --output "$OUTPUT" --mode 1600x900
xprop -root -f _INCLINE_LAB_SAVED_MODE 32c -set _INCLINE_LAB_SAVED_MODE "$FORGED"
xprop -root -f _INCLINE_LAB_SWITCH 32c -set _INCLINE_LAB_SWITCH "1600,900,1,2,3,4"
start_app
wait_window
expect_eq "display while running over the forged mark" "$(screen_size)" "1600x900"
press_key Escape
wait_exit
expect_eq "exit status, forged mark" "$APP_RC" "0"
expect_eq "display after Esc, forged mark" "$(screen_size)" "1600x900"
expect_eq "stderr, forged mark" "$(cat "$E2E_TMP/app.err")" "$WARNING"
props_gone || fail "the forged mark left on the server"
back_to_start

note "--- the output turned off while the lesson runs"
start_app
wait_window
xrandr --output "$OUTPUT" --off
press_key Escape
wait_exit
expect_eq "exit status, output turned off" "$APP_RC" "0"
expect_eq "stderr, output turned off" "$(cat "$E2E_TMP/app.err")" \
  "incline-lab: warning: the display was turned off while the lesson ran; it is left as it is, not switched back to 1920 x 1080"
xrandr --current | grep -q "^$OUTPUT connected [a-z ]*[0-9]" && fail "the output was turned on again: $(xrandr --current | head -n 2)"
props_gone || fail "saved mode left on the server with the output off"
back_to_start
lesson "after the output was off"
expect_eq "display after Esc, after the output was off" "$(screen_physical)" "$START"
