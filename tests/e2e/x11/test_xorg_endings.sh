#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every ending of a running lesson gives the display back, with the physical size it had. Each
# strikes during step 2 ("движение тела"):
# - signals the program takes as a close request (SIGHUP, SIGQUIT) and its window destroyed by
#   another client: the step under way ends, then the normal shutdown switches back (status 0);
# - endings it cannot handle (SIGKILL, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, xkill of the client,
#   its connection cut while the server stays): its guard switches back within 1 s;
# - the guard killed first, then the program: nothing switches back, but the next start does,
#   to the size kept on the server and not to 1600x900.
# After each, the guard has ended, and the next start and Esc leave the display as it was.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need_other_client
ulimit -c 0  # the crashes leave no core files behind
start_xorg_dummy
SERVER="$DISPLAY"
# A physical size that 1600x900 and back would round to another one (531 -> 443 -> 532).
xrandr --fbmm 531x299
START="1920x1080 pixels (531x299 millimeters)"
expect_eq "display at start" "$(screen_physical)" "$START"
LOST="incline-lab: the X server closed the connection"
PROXY_PID=""

ms() { date +%s%3N; }

# The guard is there and not a zombie that its new parent has yet to take.
guard_running() {
  local state
  state="$(ps -o stat= -p "$GUARD" 2>/dev/null)"
  [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

# The display back at its start size within 1 s of the moment T0 (ms); prints how long it took.
await_restored_since() {
  local t0="$1" now
  while :; do
    now="$(ms)"
    [ "$(screen_physical)" = "$START" ] && { echo $((now - t0)); return 0; }
    [ $((now - t0)) -gt 1000 ] && return 1
    sleep 0.01
  done
}

# case | what strikes | kind: close (the program closes itself) or guard | exit status | line on stderr
CASES=(
  "SIGHUP|kill -HUP \$APP_PID|close|0|"
  "SIGQUIT|kill -QUIT \$APP_PID|close|0|"
  "window destroyed by another client|\"\$OTHER\" destroy \$WIN|close|0|"
  "SIGKILL|kill -KILL \$APP_PID|guard|137|"
  "SIGSEGV|kill -SEGV \$APP_PID|guard|139|"
  "SIGABRT|kill -ABRT \$APP_PID|guard|134|"
  "SIGBUS|kill -BUS \$APP_PID|guard|135|"
  "SIGFPE|kill -FPE \$APP_PID|guard|136|"
  "xkill of the client|xkill -id \$WIN >/dev/null|guard|1|$LOST"
  "connection cut|kill -USR1 \$PROXY_PID|guard|1|$LOST"
  "guard killed, then the program|kill -KILL \$GUARD; sleep 0.2; kill -KILL \$APP_PID|none|137|"
)

for c in "${CASES[@]}"; do
  IFS='|' read -r name strike kind status line <<<"$c"
  note "--- $name"
  if [ "$name" = "connection cut" ]; then
    # The program talks to the server through a proxy that can cut its connection; the proxy
    # goes on passing new ones (the guard's).
    "$OTHER" proxy "$SERVER" >"$E2E_TMP/proxy.out" &
    PROXY_PID=$!
    for _ in $(seq 100); do [ -s "$E2E_TMP/proxy.out" ] && break; sleep 0.05; done
    export DISPLAY="$(head -n 1 "$E2E_TMP/proxy.out")"
    [ -n "$DISPLAY" ] || fail "the proxy did not start"
  fi
  start_app
  wait_window
  expect_eq "display while running, $name" "$(screen_size)" "1600x900"
  GUARD="$(ps -o pid= --ppid "$APP_PID" | tr -d ' ')"
  [ -n "$GUARD" ] || fail "$name: no guard beside the program"
  start_step2
  t0="$(ms)"
  eval "$strike"
  DISPLAY="$SERVER"
  case "$kind" in
    close)
      wait_exit
      expect_eq "display as the program ended, $name" "$(screen_physical)" "$START"
      note "ended $(($(ms) - t0)) ms after the strike (the pull under way ends first)"
      ;;
    guard)
      took="$(await_restored_since "$t0")" || fail "$name: display $(screen_physical) 1 s after the strike"
      note "display back $took ms after the strike"
      wait_exit
      ;;
    none)
      wait_exit
      expect_eq "display after $name" "$(screen_size)" "1600x900"
      expect_eq "the saved mode on the server, after $name" \
        "$(xprop -root _INCLINE_LAB_SAVED_MODE)" "_INCLINE_LAB_SAVED_MODE(CARDINAL) = 1920, 1080, 1920, 1080, 531, 299"
      ;;
  esac
  expect_eq "exit status, $name" "$APP_RC" "$status"
  if [ -n "$line" ]; then
    expect_eq "stderr, $name" "$(cat "$E2E_TMP/app.err")" "$line"
  else
    expect_eq "stderr, $name" "$(cat "$E2E_TMP/app.err")" ""
  fi
  for _ in $(seq 20); do guard_running || break; sleep 0.05; done
  ! guard_running || fail "$name: the guard still runs 1 s after the program ended"
  [ -n "$PROXY_PID" ] && { kill "$PROXY_PID"; wait "$PROXY_PID" 2>/dev/null; PROXY_PID=""; }

  # The next start saves the true size, whatever the last one left.
  start_app
  wait_window
  expect_eq "display while the next start runs, after $name" "$(screen_size)" "1600x900"
  press_key Escape
  wait_exit
  expect_eq "exit status of the next start, after $name" "$APP_RC" "0"
  expect_eq "display after the next start and Esc, after $name" "$(screen_physical)" "$START"
  expect_eq "the saved mode on the server, after $name" \
    "$(xprop -root _INCLINE_LAB_SAVED_MODE 2>&1 | grep -c 'not found')" "1"
done
