#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Esc closes the lesson even while the input method waits for the rest of a sequence: after a
# dead key (us, variant intl: the apostrophe key is dead_acute), and after the compose key
# (compose:ralt), typed in a results cell.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need setxkbmap
start_xvfb 1920x1080

esc_after() {
  local layout=$1 variant=$2 options=$3 keys=$4
  note "--- $layout $variant $options: $keys, then Esc"
  setxkbmap -layout "$layout" ${variant:+-variant "$variant"} -option "" ${options:+-option "$options"} ||
    skip "setxkbmap cannot set $layout $variant $options"
  start_app
  wait_window
  click_at $((412 + 95)) 634  # "задание"
  sleep 0.3
  click_at 188 584            # Edit_h
  press_key a                 # the input method is open and the cell has the keyboard
  # shellcheck disable=SC2086  # one key a word
  xdotool key $keys
  press_key Escape
  wait_exit
  expect_eq "exit status after $keys and Esc" "$APP_RC" "0"
}
# layout | variant | xkb options | keys before Esc
for_each_case esc_after \
  "us|intl||dead_acute" \
  "us||compose:ralt|Multi_key" \
  "us||compose:ralt|Multi_key apostrophe"
