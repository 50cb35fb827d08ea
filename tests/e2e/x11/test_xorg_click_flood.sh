#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A stuck mouse button or an autoclicker on a step button: 20 s of clicks as fast as xdotool
# sends them on "вес бруска" in the real window. The program does not crash (the runs of the
# step nest no deeper than their bound), the bench comes to rest once they are over, and the
# lesson goes on: the next step ("движение тела") runs, and Esc closes with status 0 and the
# display given back.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need_other_client
start_xorg_dummy
FLOOD_S="${FLOOD_S:-20}"

start_app
wait_window
click_at $((412 + 95)) 634  # "задание"
sleep 0.3
next="$(region_digest ${STEP_BUTTONS[1]})"
BLOCK="1345 200 171 400"  # the spring, the pointer and the hanging block

click_step 0
timeout "$FLOOD_S" xdotool click --repeat 100000000 --delay 1 1
# Stopped between a press and its release, xdotool leaves the button down.
xdotool mouseup 1
is_running || { wait "$APP_PID"; fail "the program ended (status $?) under the clicks"; }
note "$FLOOD_S s of clicks on \"вес бруска\" taken"

# At rest: the hanging block does not move for a second.
last="" still=0
for _ in $(seq $((WAIT_S * 10))); do
  now="$(region_digest $BLOCK)"
  if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; fi
  last="$now"
  [ "$still" -ge 10 ] && break
  sleep 0.1
done
[ "$still" -ge 10 ] || fail "the bench is still moving ${WAIT_S} s after the clicks"
is_running || fail "the program ended after the clicks"
[ "$(region_digest ${STEP_BUTTONS[1]})" != "$next" ] || fail "\"движение тела\" was not enabled by the weighing"

run_step 1
note "\"движение тела\" ran to its end after the clicks"
press_key Escape
expect_clean_end "exit status" "display after Esc"
