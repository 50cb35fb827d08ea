#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pasting a selection far larger than a results cell takes: the cell gets its first five
# characters, and the owner of the selection (xclip) is not left hanging in the middle of the
# transfer. xclip ends when another client takes the clipboard, but not while it is still
# sending to someone; so once the program has copied the cell, xclip must end. One selection
# large enough to come in increments (INCR), one that comes in one piece.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need xclip
start_xvfb 1920x1080

# The selection's first characters are Cyrillic, two bytes each, the rest one byte each.
for bytes in 4194304 600000; do
  { printf 'абвгдеж'; head -c $((bytes - 14)) /dev/zero | tr '\0' x; } >"$E2E_TMP/big.txt"
  start_app
  wait_window
  click_at $((412 + 95)) 634  # "задание"
  sleep 0.3
  click_at 188 584            # Edit_h
  xclip -selection clipboard -quiet -i "$E2E_TMP/big.txt" >/dev/null 2>&1 &
  owner=$!
  sleep 0.5
  # The paste runs to its end before the program looks at the next keys; then the cell's text
  # is copied, and the program takes the clipboard over.
  xdotool key ctrl+v End shift+Home ctrl+Insert
  for _ in $(seq $((WAIT_S * 10))); do
    kill -0 "$owner" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$owner" 2>/dev/null &&
    fail "xclip still holds the clipboard after the paste of $bytes bytes and the copy (left waiting in the transfer?)"
  expect_eq "the cell after pasting $bytes bytes" "$(timeout "$WAIT_S" xclip -o -selection clipboard)" "абвгд"
  kill "$owner" 2>/dev/null
  is_running || fail "the program ended during the paste"
  press_key Escape
  wait_exit
  expect_eq "exit status" "$APP_RC" "0"
done
