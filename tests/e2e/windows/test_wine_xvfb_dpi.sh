#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program on a scaled screen: with Wine's density setting (LogPixels) at 120 and 144
# dots per inch, on a 1920x1080 screen without a 1600x900 mode, the program scales itself by the
# rule it follows on X11 (as large as the density asks, as long as the window fits the work
# area), in device pixels: its window is as large as the native runner's on such a screen with
# the same frame and density, lies centred on it, and shows the same pixels, drawn sharp at that
# scale rather than stretched.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
PROBE="$(dirname "${3:-}")/win32-probe.exe"
[ -f "$PROBE" ] || fail "no win32-probe.exe beside the Windows runner: $PROBE"
probe() { wine "$PROBE" "$@" | tr -d '\r'; }
DESKTOP='HKCU\Control Panel\Desktop'
# The prefix is shared: its setting goes back to what it was, also when the test fails.
before="$(wine reg query "$DESKTOP" /v LogPixels 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" {print $3}')"
restore_dpi() {
  if [ -n "$before" ]; then
    wine reg add "$DESKTOP" /v LogPixels /t REG_DWORD /d "$((before))" /f >/dev/null 2>&1
  else
    wine reg delete "$DESKTOP" /v LogPixels /f >/dev/null 2>&1
  fi
  wine_cleanup
}
trap restore_dpi EXIT
start_xvfb 1920x1080

for dpi in 120 144; do
  note "--- $dpi dpi"
  wine reg add "$DESKTOP" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || fail "cannot set LogPixels"
  # A new Wine server reads the setting afresh.
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  start_app
  wait_window
  read -r OX OY OW OH CX CY CW CH <<<"$(probe rects)"
  [ -n "$CH" ] || fail "the probe found no lesson"
  note "outer ${OW}x${OH} at $OX,$OY, client ${CW}x${CH} at $CX,$CY"
  density="$(awk -v d="$dpi" 'BEGIN {printf "%g", d / 96}')"
  native="$E2E_TMP/native-$dpi.png"
  { echo "shot $native"; } |
    "$RUNNER" --screen 1920x1080 --frame "$((OW - CW))x$((OH - CH))" --density "$density" >/dev/null ||
    fail "the native runner failed"
  expect_eq "client size at $dpi dpi" "${CW}x${CH}" "$(identify -format '%wx%h' "$native")"
  [ "$CW" -gt 1584 ] || fail "not scaled: a ${CW}-pixel client at $dpi dpi"
  [ "$OW" -le 1920 ] && [ "$OH" -le 1080 ] || fail "a ${OW}x${OH} window does not fit 1920x1080"
  expect_eq "outer corner at $dpi dpi" "$OX,$OY" "$(((1920 - OW) / 2)),$(((1080 - OH) / 2))"
  # The X window is the client area (no window manager): the screen there against the native frame.
  WIN_CX="$CX" WIN_CY="$CY"
  client_area
  expect_eq "client on the screen at $dpi dpi" "$CX,$CY ${CW}x${CH}" "$WIN_CX,$WIN_CY ${CW}x${CH}"
  expect_screen_like "title page at $dpi dpi" "$native" "${CW}x${CH}+0+0"
  press_key Escape
  wait_exit
  expect_eq "exit status at $dpi dpi" "$APP_RC" "0"
done
