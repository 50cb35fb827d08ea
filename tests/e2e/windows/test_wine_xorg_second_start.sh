#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One lesson a desktop session on Windows too. A second start while one runs switches nothing:
# it ends with status 0 at once, the first one's window is the only one shown and it runs on,
# and when it closes the display is back at 1920x1080 (two lessons would each have saved the
# mode the other switched to, and one of them given back 1600x900).
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
start_on_xorg

timeout "$WAIT_S" wine "$BIN" >"$E2E_TMP/second.out" 2>"$E2E_TMP/second.err"
expect_eq "exit status of the second start" "$?" "0"
expect_display "display after the second start" "1600x900"
expect_eq "windows shown" "$(xdotool search --onlyvisible --name "^${CAPTION}\$" 2>/dev/null | grep -c .)" "1"
is_running || fail "the first lesson ended with the second start"

press_key Escape
wait_exit
expect_eq "exit status of the first start" "$APP_RC" "0"
expect_display "display after the first start closed" "1920x1080"
