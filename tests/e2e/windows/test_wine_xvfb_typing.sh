#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Typing into the results table of the Windows program under Wine: characters come as WM_CHAR
# (the weight cell turns a typed point into a comma); in the height cell Ctrl+A and Ctrl+C are
# keys, not text, and copy through the Windows clipboard; Tab moves on and Ctrl+V pastes into
# the next cell. The table shows the same pixels as the native program after the same actions.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
start_on_bench
click_at $((8 + 24 + 48)) $((8 + 560 + 16))  # the weight cell, Edit_p
sleep 0.3
for k in 1 period 8 Tab 0 comma 0 5 ctrl+a ctrl+c Tab ctrl+v; do press_key "$k"; done
printf 'click Btn_exp1\nclick Edit_p\ntype 1.8\nkey Tab\ntype 0,05\nkey Ctrl+A\nkey Ctrl+C\nkey Tab\nkey Ctrl+V\n' |
  native_shot "$E2E_TMP/typed.png"
expect_screen_like "results table after typing and pasting" "$E2E_TMP/typed.png" "1222x40+16+564"

press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
