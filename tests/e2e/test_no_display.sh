#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display to open the window on, the program says so in one line on stderr and ends
# with status 1, leaving the display mode alone. The display that must stay untouched is an Xvfb
# of ours, which the program is not given.
. "$(dirname "$0")/xserver.sh"
e2e_begin "$@"
start_xvfb 1920x1080
OURS="$DISPLAY"

# A display number nobody serves.
unused=""
for n in $(seq 90 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { unused=":$n"; break; }
done
[ -n "$unused" ] || skip "no unused display number in 90..199"

for case in unset "$unused"; do
  if [ "$case" = unset ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err"
  else
    env -u WAYLAND_DISPLAY DISPLAY="$case" "$BIN" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err"
  fi
  rc=$?
  expect_eq "exit status, DISPLAY $case" "$rc" "1"
  expect_eq "lines on stderr, DISPLAY $case" "$(wc -l <"$E2E_TMP/app.err" | tr -d ' ')" "1"
  grep -q . "$E2E_TMP/app.err" || fail "the line on stderr is empty"
  note "stderr: $(cat "$E2E_TMP/app.err")"
  expect_eq "stdout, DISPLAY $case" "$(wc -c <"$E2E_TMP/app.out" | tr -d ' ')" "0"
  DISPLAY="$OURS"
  expect_eq "Xvfb's size" "$(screen_size)" "1920x1080"
done
