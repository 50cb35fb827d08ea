#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pasting a selection far larger than a results cell takes: the cell gets its first five
# characters, and the owner of the selection (xclip) is not left hanging in the middle of the
# transfer: it goes on to serve the whole text to the next one who asks. One selection large
# enough to come in increments (INCR), one that comes in one piece.
. "$(dirname "$0")/xserver.sh"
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
  xdotool key ctrl+v
  # xclip serves one requestor at a time and drops a request that comes while it sends to
  # another, so it is asked again until it answers; one left waiting for the program would
  # never answer.
  served=0
  for _ in $(seq $((WAIT_S / 2))); do
    served="$(timeout 2 xclip -o -selection clipboard | wc -c | tr -d ' ')"
    [ "$served" = "$bytes" ] && break
  done
  expect_eq "bytes the owner serves after the paste of $bytes" "$served" "$bytes"
  # The cell's text, copied: the program takes the clipboard over and xclip ends.
  xdotool key End shift+Home ctrl+Insert
  got=""
  for _ in $(seq $((WAIT_S * 10))); do
    got="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
    [ "$got" = "абвгд" ] && break
    sleep 0.1
  done
  expect_eq "the cell after pasting $bytes bytes" "$got" "абвгд"
  kill "$owner" 2>/dev/null
  is_running || fail "the program ended during the paste"
  press_key Escape
  wait_exit
  expect_eq "exit status" "$APP_RC" "0"
done
