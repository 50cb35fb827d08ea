# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests of the Windows program: the X server helpers of the Linux
# real-window tests, with the program run under Wine, and pictures of the screen compared with
# what the native scripted runner draws. Sourced, not run. Every test calls wine_begin "$@".
#
#   test_*.sh PATH-TO-incline-lab.exe PATH-TO-native-incline-lab-script [PATH-TO-incline-lab-script.exe]
#
# WINEPREFIX names the prefix to run in; by default the one tools/wine-prefix.sh makes.

. "$(dirname "${BASH_SOURCE[0]}")/../xserver.sh"

wine_begin() {
  RUNNER="$2"
  e2e_begin "$1"
  need wine
  # The pictures are checked with ImageMagick: without it the tests would prove nothing.
  for t in import compare convert; do
    command -v "$t" >/dev/null 2>&1 || fail "$t is missing (imagemagick, packages-test.txt)"
  done
  [ -x "$RUNNER" ] || fail "not an executable: $RUNNER (the native incline-lab-script)"
  if [ -z "${WINEPREFIX:-}" ]; then
    WINEPREFIX="$(bash "$(dirname "${BASH_SOURCE[0]}")/../../../tools/wine-prefix.sh")" || fail "no Wine prefix"
  fi
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  trap wine_cleanup EXIT
}

# The program's Wine processes go with the test's X server: Wine's own helpers stay bound to
# the display they started on.
wine_cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill -TERM "$APP_PID" 2>/dev/null; fi
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  e2e_cleanup
}

start_app() {
  # The pointer waits in the corner, off the window, so nothing is hovered but what a test points at.
  xdotool mousemove 0 0
  wine "$BIN" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
  APP_PID=$!
}

# Sets CX, CY, CW, CH: the client area on the screen.
client_area() {
  read -r CX CY CW CH <<<"$(window_geometry | tr ',x' '  ')"
}

# The part WxH+X+Y of the client area as the screen shows it, into FILE.
screen_part() {
  import -window root -crop "$2+$((CX + ${3%%+*}))+$((CY + ${3#*+}))" +repage "$1" 2>/dev/null
}

# What the native program draws after the scripted actions on stdin: the client area, into FILE.
native_shot() {
  { cat; echo "shot $1"; } | "$RUNNER" >/dev/null || fail "the native scripted runner failed"
}

# Pixels that differ between a picture and the part WxH+X+Y of another.
differing_pixels() {
  convert "$2" -crop "$3" +repage "$E2E_TMP/native-part.png" || return 1
  # ImageMagick prints a large count as 1.07758e+06.
  compare -metric AE "$1" "$E2E_TMP/native-part.png" null: 2>&1 | awk '{printf "%d", $1}'
}

# Waits until the screen shows, in the part WxH+X+Y of the client area, what the native
# picture FILE has there; fails naming the count of differing pixels.
expect_screen_like() {
  local what="$1" native="$2" part="$3" size off n=""
  size="${part%%+*}"
  off="${part#*+}"
  for _ in $(seq $((WAIT_S * 4))); do
    screen_part "$E2E_TMP/screen.png" "$size" "$off"
    n="$(differing_pixels "$E2E_TMP/screen.png" "$native" "$part" 2>/dev/null)"
    [ "$n" = "0" ] && { note "$what: the same pixels as the native program"; return 0; }
    sleep 0.25
  done
  cp "$E2E_TMP/screen.png" "${TMPDIR:-/tmp}/incline-wine-$(basename "$0" .sh).png" 2>/dev/null
  fail "$what: ${n:-all} pixels differ from the native program's"
}

# Starts the program and waits for its title page to be on the screen complete: lettering,
# illustration and the five buttons, the same pixels as the native program draws at start.
# Sets CX, CY, CW, CH, and TITLE (the native picture).
start_and_see_title_page() {
  start_app
  wait_window
  client_area
  note "client area at $CX,$CY, ${CW}x${CH}"
  TITLE="$E2E_TMP/title.png"
  native_shot "$TITLE" </dev/null
  expect_screen_like "title page" "$TITLE" "1584x682+0+0"
}

# The same on a screen of Xvfb, then shows the bench page ("задание").
start_on_bench() {
  start_xvfb 1920x1080
  start_and_see_title_page
  click_at 507 634
  sleep 0.5
}

# Xorg with the dummy driver (and with an argument, Openbox on it), the program started in it:
# the display has been switched to 1600x900 by the time the window shows.
start_on_xorg() {
  start_xorg_dummy
  [ "${1-}" = openbox ] && start_openbox
  start_app
  wait_window
  expect_display "display while running" "1600x900"
}

# Waits for the display to be WIDTHxHEIGHT: Wine's mode switch reaches the X server a moment
# after the program has asked for it (or has ended).
expect_display() {
  local what="$1" want="$2" got=""
  for _ in $(seq $((WAIT_S * 10))); do
    got="$(screen_size)"
    [ "$got" = "$want" ] && break
    sleep 0.1
  done
  expect_eq "$what" "$got" "$want"
}
