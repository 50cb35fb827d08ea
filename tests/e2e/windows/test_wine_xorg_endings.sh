#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every ending of a lesson under Wine gives the display back: within 2 s of it the display is at
# 1920x1080 again and no process of the lesson is left (its guard and a crash's debugger
# included). Windows gives a CDS_FULLSCREEN switch back itself when the program ends; Wine does
# not, so the endings the program cannot handle are its guard's, and a crash's the crash
# handler's, which also takes the lesson's window away before the crash report shows.
# - the program's own closes: Esc, the exit button, the close box, Alt+F4, the session's end
#   while idle, all with status 0;
# - the session's end during the pull up the board: the display goes back inside the end-of-
#   session handler, before Wine goes on to end the process;
# - kill -9, SIGTERM and SIGHUP (which Wine ends the process on), taskkill /F, a crash (a thread
#   of the lesson's started where no code is).
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
PROBE="$(dirname "${3:-}")/win32-probe.exe"
[ -f "$PROBE" ] || fail "no win32-probe.exe beside the Windows runner: $PROBE"
start_xorg_dummy
start_openbox

ms() { date +%s%3N; }
# The probe's answer, without the carriage return of Windows' text output.
probe() { wine "$PROBE" "$@" | tr -d '\r'; }

# Processes of the lesson on our display, zombies left out: the program, its guard, a debugger.
lesson_processes() {
  local p cmd
  for p in /proc/[0-9]*; do
    cmd="$(tr '\0' ' ' 2>/dev/null <"$p/cmdline")"
    case "$cmd" in *incline-lab.exe* | *winedbg*) ;; *) continue ;; esac
    [ "$(awk '{print $3}' "$p/stat" 2>/dev/null)" = Z ] && continue
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "DISPLAY=$DISPLAY" && echo "${p#/proc/} $cmd"
  done
}

# The close box: the rightmost button of Openbox's title bar, over the client's top right corner.
click_close_box() {
  local l r t b
  read -r l r t b <<<"$(frame_extents)"
  client_area
  xdotool mousemove $((CX + CW + r - 10)) $((CY - t / 2)) click 1
}

# The pull up the board under way: the bench shown, the block weighed, "движение тела" clicked
# (its 92 paced steps take 4.6 s; the strike comes one second into them).
start_pull() {
  click_at 507 634
  sleep 0.5
  click_step 0
  sleep 2
  click_step 1
  sleep 1
}

# The crash report is the active window and the lesson's window is not shown behind it.
answer_crash_report() {
  local report
  report="$(timeout "$WAIT_S" xdotool search --sync --onlyvisible --name '^Program Error$' 2>/dev/null | head -n 1)"
  [ -n "$report" ] || fail "no crash report shown"
  [ -z "$(xdotool search --onlyvisible --name "^${CAPTION}\$" 2>/dev/null)" ] ||
    fail "the lesson's window is still shown beside the crash report"
  xdotool windowactivate --sync "$report" key Return 2>/dev/null || xdotool key Return
}

# Starts a lesson, does BEFORE, ends it with STRIKE: the display is back and no process is left
# within 2 s, and the exit status is STATUS.
ending() {
  local name=$1 before=$2 strike=$3 status=$4 t0
  note "--- $name"
  start_app
  wait_window
  expect_display "display while running, $name" "1600x900"
  expect_eq "topmost while active, $name" "$(probe topmost)" "1"
  eval "$before"
  t0="$(ms)"
  eval "$strike"
  while [ "$(screen_size)" != 1920x1080 ]; do
    [ $(($(ms) - t0)) -gt 2000 ] && fail "$name: the display is at $(screen_size) 2 s after it"
    sleep 0.02
  done
  note "display back $(($(ms) - t0)) ms after it"
  # The process ends once the report is answered.
  [ "$name" = "a crash" ] && { answer_crash_report; t0="$(ms)"; }
  while [ -n "$(lesson_processes)" ]; do
    [ $(($(ms) - t0)) -gt 2000 ] && fail "$name: left running 2 s after it: $(lesson_processes | tr '\n' ';')"
    sleep 0.05
  done
  wait_exit
  [ "$status" = "-" ] || expect_eq "exit status, $name" "$APP_RC" "$status"
  expect_eq "display after $name" "$(screen_size)" "1920x1080"
}

END_SESSION="wineboot --end-session >/dev/null 2>&1"
# name | done before | what ends it | exit status ("-": whatever the system's end of the process gives)
CASES=(
  "Esc||press_key Escape|0"
  "the exit button||click_at 1483 634|0"
  "the close box||click_close_box|0"
  "Alt+F4||xdotool windowactivate --sync \$WIN key alt+F4|0"
  "the session's end, idle||$END_SESSION|0"
  "the session's end during the pull|start_pull|$END_SESSION|-"
  "kill -9||kill -KILL \$APP_PID|137"
  "SIGTERM||kill -TERM \$APP_PID|-"
  "SIGHUP||kill -HUP \$APP_PID|-"
  "taskkill /F||wine taskkill /F /PID \"\$(probe pid)\" >/dev/null 2>&1|-"
  "a crash||probe crash|-"
)
for_each_case ending "${CASES[@]}"
