#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine runs the bench: the first step weighs the block (the same
# pixels as the native program shows after it, the pointer's animation left out), then the exit
# button returns to the title page and a second press ends the program with status 0.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
start_on_bench
click_at 1304 212   # "вес бруска", the first step: 24 paced steps of 50 ms
printf 'click Btn_exp1\nclick Btn_brus\nwait 1300\n' | native_shot "$E2E_TMP/step1.png"
# The step buttons (the next one enabled now) and the weighed block on its dynamometer.
expect_screen_like "step buttons after the first step" "$E2E_TMP/step1.png" "484x160+16+76"
expect_screen_like "weighed block" "$E2E_TMP/step1.png" "384x450+1200+150"

click_at 1483 634   # "выход", first press: back to the title page
sleep 1
is_running || fail "the first press of the exit button on the bench ended the program"
expect_screen_like "title page again" "$TITLE" "1300x600+0+0"
click_at 1483 634   # "выход", second press
wait_exit
expect_eq "exit status" "$APP_RC" "0"
