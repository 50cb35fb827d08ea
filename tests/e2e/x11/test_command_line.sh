#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --help and --version print to stdout and end with status 0; any other argument gets one line on
# stderr and status 2. None of them opens a window or touches the display: under Xorg with
# 1600x900 on offer the mode stays 1920x1080, no window shows, and they answer the same with no
# display at all (where running the window would fail with status 1). Help or a version that
# cannot be written (a full device) ends with status 1 and says so.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy
OURS="$DISPLAY"

# arguments | status | lines on stdout | lines on stderr | pattern of the first line written
cases=(
  "--version|0|1|0|^incline-lab [0-9]+\.[0-9]+\.[0-9]+$"
  "-V|0|1|0|^incline-lab [0-9]+\.[0-9]+\.[0-9]+$"
  "--help|0|>5|0|^Использование: incline-lab "
  "-h|0|>5|0|^Использование: incline-lab "
  "--fullscreen|2|0|1|^incline-lab: .*«--fullscreen»"
  "--help --version|2|0|1|^incline-lab: .*«--version»"
  "lab.txt|2|0|1|^incline-lab: .*«lab.txt»"
)
lines() { wc -l <"$1" | tr -d ' '; }
count_ok() { if [ "${2#>}" != "$2" ]; then [ "$1" -gt "${2#>}" ]; else [ "$1" -eq "$2" ]; fi; }
for c in "${cases[@]}"; do
  IFS='|' read -r args status nout nerr first <<<"$c"
  for display in "$OURS" none; do
    # shellcheck disable=SC2086  # the arguments are split on purpose
    if [ "$display" = none ]; then
      env -u DISPLAY timeout "$WAIT_S" "$BIN" $args >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err"
    else
      DISPLAY="$display" timeout "$WAIT_S" "$BIN" $args >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err"
    fi
    rc=$?
    what="$args (display $display)"
    expect_eq "status of $what" "$rc" "$status"
    count_ok "$(lines "$E2E_TMP/app.out")" "$nout" || fail "$what: $(lines "$E2E_TMP/app.out") lines on stdout, expected $nout"
    count_ok "$(lines "$E2E_TMP/app.err")" "$nerr" || fail "$what: $(lines "$E2E_TMP/app.err") lines on stderr, expected $nerr"
    written="$E2E_TMP/app.out"
    [ "$nout" = 0 ] && written="$E2E_TMP/app.err"
    head -n 1 "$written" | grep -qE "$first" || fail "$what: first line \"$(head -n 1 "$written")\" does not match $first"
    DISPLAY="$OURS"
    expect_eq "display after $what" "$(screen_size)" "1920x1080"
    [ -z "$(xdotool search --name "^${CAPTION}\$" 2>/dev/null)" ] || fail "$what left a window on the display"
  done
done

for args in --help --version; do
  "$BIN" $args >/dev/full 2>"$E2E_TMP/app.err"
  expect_eq "status of $args >/dev/full" "$?" "1"
  grep -q '^incline-lab: cannot write to standard output: ' "$E2E_TMP/app.err" ||
    fail "$args >/dev/full: stderr \"$(cat "$E2E_TMP/app.err")\""
done
