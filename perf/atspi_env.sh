#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a desktop's accessibility set-up of its own: a session bus, the AT-SPI bus
# launcher with its bus and registry, and org.a11y.Status IsEnabled set as asked ("on": as a
# screen reader sets it; "off": a desktop whose launcher runs with no assistive technology).
# With "none", no session bus at all. For measuring the program with and without one:
#
#   perf/atspi_env.sh none bash perf/startup.sh
#   perf/atspi_env.sh off  bash perf/startup.sh
#   perf/atspi_env.sh on   bash perf/startup.sh
set -u
mode="${1:-}"
shift || true
case "$mode" in
  none)
    unset DBUS_SESSION_BUS_ADDRESS
    exec "$@"
    ;;
  on | off) ;;
  *)
    echo "usage: $0 none|off|on COMMAND [ARGS...]" >&2
    exit 2
    ;;
esac
LAUNCHER="$(ls /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher 2>/dev/null | head -n 1)"
[ -n "$LAUNCHER" ] || { echo "atspi_env.sh: at-spi-bus-launcher is not installed (at-spi2-core)" >&2; exit 2; }
TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-atspi.XXXXXX")"
BUS_PID=""
LAUNCHER_PID=""
cleanup() {
  [ -n "$LAUNCHER_PID" ] && kill "$LAUNCHER_PID" 2>/dev/null
  [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 3>"$TMP/bus" 4>"$TMP/bus.pid" ||
  { echo "atspi_env.sh: dbus-daemon --session did not start" >&2; exit 2; }
BUS_PID="$(cat "$TMP/bus.pid")"
export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$TMP/bus")"
export XDG_RUNTIME_DIR="$TMP/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$LAUNCHER" --launch-immediately >"$TMP/launcher.log" 2>&1 &
LAUNCHER_PID=$!
prop() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties."$@"; }
for _ in $(seq 100); do
  prop Get string:org.a11y.Status string:IsEnabled >/dev/null 2>&1 && break
  sleep 0.05
done
[ "$mode" = on ] && v=true || v=false
prop Set string:org.a11y.Status string:IsEnabled variant:boolean:$v >/dev/null ||
  { echo "atspi_env.sh: the launcher did not come up" >&2; cat "$TMP/launcher.log" >&2; exit 2; }
"$@"
