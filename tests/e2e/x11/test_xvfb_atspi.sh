#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program to a screen reader, with the real clients: a session bus of the test's own, the
# AT-SPI bus launcher and registry on it (at-spi2-core), and pyatspi reading the tree. First
# with the session bus alone (the program does not start the launcher by asking), then with no
# assistive technology said to run: the program stays off the bus and maps none of the bridge's
# libraries. Then org.a11y.Status IsEnabled set while it runs, as a screen reader sets it, and
# again with it set before the start: the tree matches tests/a11y/expected.tsv, and the lesson
# is done by keys alone (the weighing by the press action), with what is said at each step's
# end and after each check.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need dbus-daemon dbus-send xdotool
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed (see packages-test.txt)"
LAUNCHER="$(ls /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher 2>/dev/null | head -n 1)"
[ -n "$LAUNCHER" ] || skip "at-spi-bus-launcher is not installed (at-spi2-core)"
TESTS="$(cd "$(dirname "$0")/../.." && pwd)"
[ -f "$(dirname "$BIN")/incline-lab-atspi.so" ] || fail "the bridge module is not built beside $BIN"

start_xvfb 1920x1080

# The session bus, and the launcher on it (it starts the accessibility bus and the registry).
BUS_PID=""
LAUNCHER_PID=""
stop_buses() {
  [ -n "$LAUNCHER_PID" ] && kill -TERM "$LAUNCHER_PID" 2>/dev/null
  [ -n "$BUS_PID" ] && kill -TERM "$BUS_PID" 2>/dev/null
  e2e_cleanup
}
trap stop_buses EXIT
dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 3>"$E2E_TMP/bus" 4>"$E2E_TMP/bus.pid" ||
  skip "dbus-daemon --session did not start"
BUS_PID="$(cat "$E2E_TMP/bus.pid")"
export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$E2E_TMP/bus")"
# The launcher keeps its bus's socket under $XDG_RUNTIME_DIR (or ~/.cache): ours alone.
export XDG_RUNTIME_DIR="$E2E_TMP/run" HOME="$E2E_TMP"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:"$1" | grep -q 'boolean true'
}

# A session bus without the launcher running: the program's question does not start it (the
# bus could, by activation), and the program runs as without a bus.
start_app
wait_window
sleep 1
! owned org.a11y.Bus || fail "the program's question started the AT-SPI bus launcher"
is_running || fail "the program ended without the launcher"
press_key Escape
wait_exit
expect_eq "exit status without the launcher" "$APP_RC" "0"
"$LAUNCHER" --launch-immediately >"$E2E_TMP/launcher.log" 2>&1 &
LAUNCHER_PID=$!
status() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties."$@" 2>/dev/null
}
for _ in $(seq $((WAIT_S * 10))); do
  status Get string:org.a11y.Status string:IsEnabled | grep -q boolean && break
  sleep 0.1
done
status Get string:org.a11y.Status string:IsEnabled | grep -q 'boolean false' ||
  skip "the AT-SPI bus launcher did not come up: $(tail -n 1 "$E2E_TMP/launcher.log")"

# No assistive technology: nothing on the bus, nothing of ATK in the process.
start_app
wait_window
"$PY" "$TESTS/support/atspi_client.py" absent || fail "the program is on the bus without an assistive technology"
if grep -qE 'libatk|incline-lab-atspi|libdbus' "/proc/$APP_PID/maps"; then
  fail "the bridge's libraries are mapped without an assistive technology: $(grep -oE '[^/]*(atk|atspi|dbus)[^ ]*' "/proc/$APP_PID/maps" | sort -u | tr '\n' ' ')"
fi
note "without an assistive technology: off the bus, no bridge library mapped"

# A screen reader starts while the lesson runs.
status Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || fail "cannot set IsEnabled"
"$PY" "$TESTS/support/atspi_client.py" lesson "$TESTS/a11y/expected.tsv" "$(window_geometry)" ||
  fail "the lesson through AT-SPI, the screen reader started after the program"
grep -q incline-lab-atspi "/proc/$APP_PID/maps" || fail "the bridge module is not loaded"
press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
expect_eq "stderr" "$(cat "$E2E_TMP/app.err")" ""

# The program started with a screen reader running.
start_app
wait_window
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
"$PY" "$TESTS/support/atspi_client.py" lesson "$TESTS/a11y/expected.tsv" "$(window_geometry)" ||
  fail "the lesson through AT-SPI, the screen reader started first"
press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
expect_eq "stderr" "$(cat "$E2E_TMP/app.err")" ""
