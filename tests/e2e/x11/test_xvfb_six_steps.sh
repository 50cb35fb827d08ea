#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The six steps of the bench in the real window, each clicked once its button is enabled, then
# Esc: the results line appears after the last step, and the program ends with status 0 and
# nothing on stderr. Run on the release build with the real-window tests, and on the build with
# AddressSanitizer and UndefinedBehaviorSanitizer (label sanitized), where nothing on stderr
# means no report of theirs either.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
need_other_client
start_xvfb 1920x1080

start_app
wait_window
click_at $((412 + 95)) 634  # "задание"
sleep 0.3
RESULTS="264 40 636 27"  # "Результаты измерений и вычислений занесите в таблицу", hidden until then
before="$(region_digest $RESULTS)"
for step in 0 1 2 3 4 5; do
  run_step "$step"
  note "step $((step + 1)) done"
done
[ "$(region_digest $RESULTS)" != "$before" ] || fail "the results line did not appear after the six steps"
press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
expect_eq "stderr" "$(cat "$E2E_TMP/app.err")" ""
