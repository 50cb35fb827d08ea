#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Low limits of the process end it with one line and status 1, never a crash, and leave the
# display as it was:
# - too few descriptors for the close signals (ulimit -n 4 and 5): refused before the switch,
#   the limit named;
# - too little address space (ulimit -v below 160 MB, where the picture library may abort when
#   it runs out): refused before the switch, the limit named; at 200 MB the lesson runs.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy
xrandr --fbmm 531x299
START="1920x1080 pixels (531x299 millimeters)"

# Starts the program under the limit; sets APP_PID.
start_limited() {
  # Descriptors this shell inherited (from the test runner, the terminal) are closed first, so
  # the limit means the same wherever the test runs.
  bash -c "for fd in /proc/\$\$/fd/*; do n=\${fd##*/}; [ \$n -gt 2 ] && eval \"exec \$n>&-\"; done
    ulimit -c 0; ulimit $1; exec \"$BIN\"" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
  APP_PID=$!
}

for n in 4 5; do
  start_limited "-n $n"
  wait_exit
  expect_eq "exit status, ulimit -n $n" "$APP_RC" "1"
  expect_eq "stderr, ulimit -n $n" "$(cat "$E2E_TMP/app.err")" \
    "incline-lab: cannot open a window: no descriptor is left for the close signals (Too many open files: ulimit -n allows $n)"
  expect_eq "display, ulimit -n $n" "$(screen_physical)" "$START"
  xprop -root _INCLINE_LAB_SAVED_MODE | grep -q 'not found' || fail "ulimit -n $n: a saved mode was kept"
done

for mb in 20 60 120 150; do
  start_limited "-v $((mb * 1024))"
  wait_exit
  expect_eq "exit status, ulimit -v $mb MB" "$APP_RC" "1"
  expect_eq "stderr, ulimit -v $mb MB" "$(cat "$E2E_TMP/app.err")" \
    "incline-lab: cannot open a window: ulimit -v allows $mb MB of address space, and the lesson needs 160 MB"
  expect_eq "display, ulimit -v $mb MB" "$(screen_physical)" "$START"
done
# Enough: the lesson runs, and SIGTERM closes it.
start_limited "-v $((200 * 1024))"
wait_window
expect_eq "display while running under ulimit -v 200 MB" "$(screen_size)" "1600x900"
kill -TERM "$APP_PID"
wait_exit
expect_eq "exit status, ulimit -v 200 MB" "$APP_RC" "0"
expect_eq "stderr, ulimit -v 200 MB" "$(cat "$E2E_TMP/app.err")" ""
expect_eq "display after SIGTERM under ulimit -v 200 MB" "$(screen_physical)" "$START"
