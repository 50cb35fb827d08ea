#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display to open the window on, or with one it cannot use, the program says what
# failed in one line on stderr and ends with status 1, leaving the display mode alone: no
# DISPLAY, a display nobody serves, a server that refuses the connection (no authorization),
# a server without a 24-bit true-colour visual. The display that must stay untouched in the
# first two cases is an Xvfb of ours, which the program is not given.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need xauth
start_xvfb 1920x1080
OURS="$DISPLAY"

# A display number nobody serves.
unused=""
for n in $(seq 90 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { unused=":$n"; break; }
done
[ -n "$unused" ] || skip "no unused display number in 90..199"

# A second server of ours, for the ones the program connects to: SCREEN is Xvfb's screen, the rest
# are Xvfb's arguments. Sets OTHER_SERVER to its display and SECOND_PID.
SECOND_PID=""
second_xvfb() {
  local screen="$1"
  shift
  rm -f "$E2E_TMP/displayfd2"
  Xvfb -displayfd 4 -screen 0 "$screen" -nolisten tcp "$@" 4>"$E2E_TMP/displayfd2" >"$E2E_TMP/xvfb2.log" 2>&1 &
  SECOND_PID=$!
  for _ in $(seq $((WAIT_S * 10))); do
    [ -s "$E2E_TMP/displayfd2" ] && break
    kill -0 "$SECOND_PID" 2>/dev/null || skip "the second Xvfb did not start: $(tail -n 1 "$E2E_TMP/xvfb2.log")"
    sleep 0.1
  done
  OTHER_SERVER=":$(head -n 1 "$E2E_TMP/displayfd2" | tr -dc 0-9)"
}
stop_second() {
  [ -n "$SECOND_PID" ] && { kill "$SECOND_PID"; wait "$SECOND_PID" 2>/dev/null; SECOND_PID=""; }
}

# A cookie the server asks for, which the program is not given.
xauth -q -f "$E2E_TMP/cookie" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null

# case | how the server is set up | what the line says after "incline-lab: cannot open a window: "
CASES=(
  "DISPLAY unset|none|no display to show it on (DISPLAY is not set)"
  "DISPLAY $unused|none|the X display $unused does not answer"
  "no authorization|second_xvfb 1920x1080x24 -auth $E2E_TMP/cookie|the X display @ refused the connection: Authorization required, but no authorization protocol specified"
  "a 16-bit screen|second_xvfb 1920x1080x16|the X display @ has no 24-bit true-colour visual to draw the window in"
)

for c in "${CASES[@]}"; do
  IFS='|' read -r name setup said <<<"$c"
  case "$name" in
    "DISPLAY unset") env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" ;;
    "DISPLAY $unused") env -u WAYLAND_DISPLAY DISPLAY="$unused" "$BIN" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" ;;
    *)
      $setup
      said="${said//@/$OTHER_SERVER}"
      env -u WAYLAND_DISPLAY DISPLAY="$OTHER_SERVER" XAUTHORITY=/dev/null "$BIN" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err"
      ;;
  esac
  rc=$?
  expect_eq "exit status, $name" "$rc" "1"
  expect_eq "stderr, $name" "$(cat "$E2E_TMP/app.err")" "incline-lab: cannot open a window: $said"
  expect_eq "lines on stderr, $name" "$(wc -l <"$E2E_TMP/app.err" | tr -d ' ')" "1"
  expect_eq "stdout, $name" "$(wc -c <"$E2E_TMP/app.out" | tr -d ' ')" "0"
  [ "$setup" != none ] && stop_second
  DISPLAY="$OURS"
  expect_eq "Xvfb's size" "$(screen_size)" "1920x1080"
done
