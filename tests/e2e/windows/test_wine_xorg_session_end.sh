#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The session ends while the program runs (Wine's end of session sends WM_QUERYENDSESSION and
# WM_ENDSESSION to every window, as Windows does at log-off): the program closes the ordinary
# way, with status 0 and the display switched back to 1920x1080.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
start_on_xorg
wineboot --end-session >/dev/null 2>&1 || true
wait_exit
expect_eq "exit status" "$APP_RC" "0"
expect_display "display after the session's end" "1920x1080"
