#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Typing into the results cells under several keyboard layouts. Text comes through the X input
# method (Cyrillic letters, compose sequences); Ctrl+letter is a shortcut by the key's Latin
# letter and never types: with a Russian-only layout the keys of A, C, X and V (ф, с, ч, м)
# still select all, copy, cut and paste, and Ctrl+A types no ф. A cell's text is read back by
# selecting it (End, Shift+Home) and copying it with Ctrl+Insert, which no key filter of a cell
# stops, and reading the clipboard from the program with xclip.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need setxkbmap xclip
start_xvfb 1920x1080

# Client coordinates (the bench page lies at 8, 8; the cells' row at page y 560).
declare -A CELL=([Edit_p]="80 584" [Edit_h]="188 584" [Edit_ap]="332 584")

# layout | xkb options | cell | xdotool commands, ";" between them | expected text of the cell
# The keysyms of Ctrl+... name the key as the layout has it: under ru, Cyrillic_ef is the key of A.
# Under us,ru "xdotool type" switches to the group that has each letter, as a pupil would.
cases=(
  "ru||Edit_h|type фыв;key ctrl+Cyrillic_ef;type жэ|жэ"
  "us,ru||Edit_h|type фыв;key ctrl+Cyrillic_ef;type жэ|жэ"
  "us,ru||Edit_h|type abc;key ctrl+a;type de|de"
  "ru||Edit_ap|type абв;key ctrl+Cyrillic_ef;key ctrl+Cyrillic_es;key End;key ctrl+Cyrillic_em|абваб"
  "ru||Edit_ap|type абв;key ctrl+Cyrillic_ef;key ctrl+Cyrillic_che;key ctrl+Cyrillic_em;key ctrl+Cyrillic_em|абваб"
  "ru||Edit_p|type ф1ы.5;key ctrl+Cyrillic_ef;key ctrl+Cyrillic_es|1,5"
  "us|compose:ralt|Edit_h|key Multi_key apostrophe e;key Multi_key quotedbl u|éü"
)

# The clipboard's text once it is $1, or what it holds when it never becomes that.
clipboard_becomes() {
  local got=""
  for _ in $(seq $((WAIT_S * 10))); do
    got="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
    [ "$got" = "$1" ] && break
    sleep 0.1
  done
  printf '%s' "$got"
}

for c in "${cases[@]}"; do
  IFS='|' read -r layout options cell commands want <<<"$c"
  setxkbmap -layout "$layout" -option "" ${options:+-option "$options"} || fail "setxkbmap $layout"
  start_app
  wait_window
  click_at $((412 + 95)) 634  # "задание"
  sleep 0.3
  read -r x y <<<"${CELL[$cell]}"
  click_at "$x" "$y"
  IFS=';' read -ra steps <<<"$commands"
  for s in "${steps[@]}"; do
    # shellcheck disable=SC2086  # one word an argument
    xdotool $s
  done
  # Something else holds the clipboard first, so a copy that does not happen is seen.
  xclip -selection clipboard -quiet -i <<<"(nothing copied)" >/dev/null 2>&1 &
  holder=$!
  sleep 0.3
  xdotool key End shift+Home ctrl+Insert
  expect_eq "$cell under $layout${options:+ ($options)} after: $commands" "$(clipboard_becomes "$want")" "$want"
  kill "$holder" 2>/dev/null
  press_key Escape
  wait_exit
  expect_eq "exit status" "$APP_RC" "0"
done
