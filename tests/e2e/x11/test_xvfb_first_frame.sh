#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window shows the same first frame as the headless back end draws: perf-probe reads
# four lines across the window until they show the scripted runner's picture of the title page
# (on white beyond it), and gives up after a while. Once through shared memory, once through the
# socket, on a server without MIT-SHM (as a display on another machine is). Needs the build's
# incline-lab-script and perf-probe beside the program.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
BUILD="$(dirname "$BIN")"
for t in incline-lab-script perf-probe; do
  [ -x "$BUILD/$t" ] || skip "$BUILD/$t is not built (cmake --build --preset release --target all)"
done
printf 'shot %s\n' "$E2E_TMP/first.png" | "$BUILD/incline-lab-script" >/dev/null || fail "the scripted runner drew nothing"

for server in "shared memory|" "no MIT-SHM|-extension MIT-SHM"; do
  IFS='|' read -r what args <<<"$server"
  # shellcheck disable=SC2086  # one word an argument
  start_xvfb 1920x1080 $args
  if [ -n "$args" ]; then
    xdpyinfo -queryExtensions | grep -q MIT-SHM && skip "this Xvfb keeps MIT-SHM"
  fi
  r="$(timeout $((WAIT_S * 2)) "$BUILD/perf-probe" startup --expect "$E2E_TMP/first.png" "$BIN")"
  note "$what: $r"
  case "$r" in
    *frame_ms=*) ;;
    *) fail "$what: the window never showed the title page's frame ($r)" ;;
  esac
  expect_eq "exit status after SIGTERM, $what" "$(sed -n 's/.*exit=\([0-9-]*\).*/\1/p' <<<"$r")" "0"
  kill -TERM "$SERVER_PID"
  wait "$SERVER_PID" 2>/dev/null
  SERVER_PID=""
  rm -f "$E2E_TMP/displayfd"
done
