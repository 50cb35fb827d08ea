#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A terminated program closes like any other close request: it ends normally and switches the
# display back.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy

start_app_switched

kill -TERM "$APP_PID"
expect_clean_end "exit status" "display after SIGTERM"
