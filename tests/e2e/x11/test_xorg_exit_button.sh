#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The exit button closes the window only from the title page: from the procedure page the first
# press leaves the program running, the second ends it, with the display switched back.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy

start_app
wait_window
expect_eq "window" "$(window_geometry)" "0,90 1600x720"

click_at $((212 + 95)) $((620 + 14))  # "ход работы"
sleep 1                               # two separate presses, not a double click
click_at $((1388 + 95)) 634           # "выход", first press
sleep 1
is_running || fail "the first press of the exit button on the procedure page ended the program"
expect_eq "display after the first press" "$(screen_size)" "1600x900"

click_at $((1388 + 95)) 634           # "выход", second press
expect_clean_end "exit status" "display after the second press"
