#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A clipboard owner that misbehaves cannot hold the lesson: one that never answers, one that
# sends format-32 increments without end, one that sends a byte every 1.5 s. For each:
# - a paste ends by itself (the key after it is taken), with what arrived in the cell: a "7"
#   typed first, then the paste, then the cell copied back out;
# - Esc right after a paste closes the lesson and switches the display back;
# - SIGTERM in the middle of a paste closes it the ordinary way (status 0, display back).
# The times printed are the paste's deadline seen from outside (bash perf/hostile_paste.sh
# measures them over several runs).
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need xclip
start_xorg_dummy
HOSTILE="$(dirname "$BIN")/x-hostile-owner"
[ -x "$HOSTILE" ] || skip "$HOSTILE is not built (cmake --build --preset release --target all)"
OWNER_PID=""
ms() { date +%s%3N; }

start_owner() {
  "$HOSTILE" "$1" >"$E2E_TMP/owner.out" 2>&1 &
  OWNER_PID=$!
  for _ in $(seq 100); do grep -q ready "$E2E_TMP/owner.out" && return 0; sleep 0.05; done
  fail "the hostile owner ($1) did not take the clipboard: $(cat "$E2E_TMP/owner.out")"
}
stop_owner() { kill "$OWNER_PID" 2>/dev/null; wait "$OWNER_PID" 2>/dev/null; OWNER_PID=""; }

# On the task page with the caret in Edit_h, which holds "7".
to_cell() {
  start_app
  wait_window
  click_at $((412 + 95)) 634  # "задание"
  sleep 0.3
  click_at 188 584            # Edit_h
  press_key 7
}

# mode | what the cell holds after the paste
CASES=(
  "silent|7"
  "incr32|7"
  "trickle|71"
)
for c in "${CASES[@]}"; do
  IFS='|' read -r mode cell <<<"$c"
  note "--- $mode"

  # The paste ends by itself; the copy after it is the program's again.
  to_cell
  start_owner "$mode"
  xdotool key ctrl+v End shift+Home ctrl+Insert
  got=""
  for _ in $(seq $((WAIT_S * 10))); do
    got="$(timeout 1 xclip -o -selection clipboard 2>/dev/null)" && [ -n "$got" ] && break
    is_running || fail "$mode: the program ended during the paste"
    sleep 0.1
  done
  expect_eq "the cell after a paste from the $mode owner" "$got" "$cell"
  stop_owner
  press_key Escape
  expect_clean_end "exit status after the paste, $mode" "display after the paste and Esc, $mode"

  # Esc queued behind the paste: taken when the paste has run out.
  to_cell
  start_owner "$mode"
  t0="$(ms)"
  xdotool key ctrl+v Escape
  wait_exit
  note "$mode: ctrl+v then Esc, ended after $(($(ms) - t0)) ms"
  expect_eq "exit status, Esc after a paste, $mode" "$APP_RC" "0"
  expect_eq "display after Esc behind a paste, $mode" "$(screen_size)" "1920x1080"
  stop_owner

  # SIGTERM while the paste waits.
  to_cell
  start_owner "$mode"
  xdotool key ctrl+v
  sleep 0.5
  t0="$(ms)"
  kill -TERM "$APP_PID"
  wait_exit
  note "$mode: SIGTERM 0.5 s into a paste, ended after $(($(ms) - t0)) ms"
  expect_eq "exit status, SIGTERM during a paste, $mode" "$APP_RC" "0"
  expect_eq "display after SIGTERM during a paste, $mode" "$(screen_size)" "1920x1080"
  expect_eq "stderr, $mode" "$(cat "$E2E_TMP/app.err")" ""
  stop_owner
done
