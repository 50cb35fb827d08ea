#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One lesson per display. A second start while one runs switches nothing and saves nothing: it
# brings the running window to the front (above a window that covered it and with the keyboard
# without a window manager; the active window under openbox) and ends with status 0, and the
# first runs on; when that one closes, the display is back at 1920x1080. Two starts at once:
# exactly one of them runs the lesson.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need_other_client
start_xorg_dummy
KEPT="_INCLINE_LAB_SAVED_MODE(CARDINAL) = 1920, 1080, 1920, 1080, 508, 285"

# Starts the program once more in the foreground and checks that it changed nothing.
second_start() {
  second_start_says "" ""
  expect_eq "the saved mode on the server after the second start" "$(xprop -root _INCLINE_LAB_SAVED_MODE)" "$KEPT"
  is_running || fail "the first lesson ended with the second start"
}

# The one of the program's windows that is shown: its id, or an empty line when there is none or
# more than one.
only_window() {
  local w
  w="$(xdotool search --onlyvisible --name "^${CAPTION}\$" 2>/dev/null)"
  [ "$(grep -c . <<<"$w")" = 1 ] && echo "$w"
}

close_first() {
  press_key Escape
  expect_clean_end "exit status of the first start" "display after the first start closed"
}

note "--- without a window manager: raised above a window that covers it, and given the keyboard"
start_app
wait_window
expect_eq "the saved mode on the server" "$(xprop -root _INCLINE_LAB_SAVED_MODE)" "$KEPT"
"$OTHER" cover "cover" >"$E2E_TMP/cover.id" &
COVER_PID=$!
for _ in $(seq 100); do [ -s "$E2E_TMP/cover.id" ] && break; sleep 0.05; done
COVER="$(head -n 1 "$E2E_TMP/cover.id")"
xdotool windowfocus "$COVER"
above() { xwininfo -root -children | grep -E -o "^ *0x[0-9a-f]+ \"(cover|$CAPTION)\"" | head -n 1 | grep -o '"[^"]*"'; }
expect_eq "the window on top before the second start" "$(above)" '"cover"'
second_start
expect_eq "the window on top after the second start" "$(above)" "\"$CAPTION\""
expect_eq "the window with the keyboard after the second start" "$(xdotool getwindowfocus)" "$WIN"
kill "$COVER_PID"
wait "$COVER_PID" 2>/dev/null
close_first

note "--- two starts at once, five times: one runs, the other ends with status 0"
for round in 1 2 3 4 5; do
  "$BIN" >"$E2E_TMP/a.out" 2>"$E2E_TMP/a.err" &
  A=$!
  "$BIN" >"$E2E_TMP/b.out" 2>"$E2E_TMP/b.err" &
  B=$!
  first=""
  for _ in $(seq $((WAIT_S * 10))); do
    kill -0 "$A" 2>/dev/null || { first=A; break; }
    kill -0 "$B" 2>/dev/null || { first=B; break; }
    sleep 0.1
  done
  [ -n "$first" ] || fail "round $round: both starts still run after ${WAIT_S} s"
  if [ "$first" = A ]; then LOSER=$A APP_PID=$B; else LOSER=$B APP_PID=$A; fi
  wait "$LOSER"
  expect_eq "round $round: exit status of the start that found the other" "$?" "0"
  wait_window
  sleep 0.5  # time for a second window, were there one
  [ -n "$(only_window)" ] || fail "round $round: not exactly one window shown: $(xdotool search --onlyvisible --name "^${CAPTION}\$")"
  expect_eq "round $round: display" "$(screen_size)" "1600x900"
  close_first
done

note "--- under openbox: the running window becomes the active one"
start_openbox
start_app
wait_window
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^${CAPTION}\$" | head -n 1)" 2>/dev/null
"$OTHER" cover "cover" >"$E2E_TMP/cover.id" &
COVER_PID=$!
for _ in $(seq 100); do [ -s "$E2E_TMP/cover.id" ] && break; sleep 0.05; done
COVER="$(head -n 1 "$E2E_TMP/cover.id")"
xdotool windowactivate --sync "$COVER"
active() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# *\(0x[0-9a-f]*\).*/\1/p'; }
expect_eq "the active window before the second start" "$(($(active)))" "$COVER"
second_start
for _ in $(seq 20); do [ "$(($(active)))" = "$WIN" ] && break; sleep 0.1; done
expect_eq "the active window after the second start" "$(($(active)))" "$WIN"
kill "$COVER_PID"
wait "$COVER_PID" 2>/dev/null
close_first
