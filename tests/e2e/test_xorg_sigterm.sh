#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A terminated program closes like any other close request: it ends normally and switches the
# display back.
. "$(dirname "$0")/xserver.sh"
e2e_begin "$@"
start_xorg_dummy

start_app
wait_window
expect_eq "display while running" "$(screen_size)" "1600x900"

kill -TERM "$APP_PID"
wait_exit
expect_eq "exit status" "$APP_RC" "0"
expect_eq "display after SIGTERM" "$(screen_size)" "1920x1080"
