#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The scripted runner types as a keyboard does: `key Space` types a space into the focused cell,
# and `clip` puts text on the clipboard for the paste that follows.
set -euo pipefail
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$runner" >"$dir/out" 2>&1 <<SCRIPT || { cat "$dir/out"; exit 1; }
click Btn_exp1
click Edit_h
type 1
key Space
type 2
clip 3,5
click Edit_s
key Ctrl+V
dump $dir/state.json
SCRIPT

# One control a line in the dump: its name, then its text further on.
text_of() { grep -F "\"name\": \"$1\"" "$dir/state.json" | sed -n 's/.*"text": "\([^"]*\)".*/\1/p'; }
fail=0
[ "$(text_of Edit_h)" = "1 2" ] || { echo "Edit_h holds \"$(text_of Edit_h)\", not \"1 2\""; fail=1; }
[ "$(text_of Edit_s)" = "3,5" ] || { echo "Edit_s holds \"$(text_of Edit_s)\", not \"3,5\" from the clipboard"; fail=1; }

# A panel of 70 pixels at the left of 1366 x 768: the window is fitted to what is left (scale
# 0.8, 1267 + 16 pixels wide with its frame) and centred there, not over the panel's strip as
# on the whole screen.
left_of() {
  # shellcheck disable=SC2068  # the options are words
  printf 'dump %s\n' "$dir/area.json" | "$runner" --screen 1366x768 $@ >/dev/null
  sed -n 's/.*"window": \[\([0-9-]*\),.*/\1/p' "$dir/area.json"
}
[ "$(left_of)" -lt 70 ] || { echo "the whole screen's window is at x $(left_of)"; fail=1; }
want=$((70 + (1296 - 1283) / 2))
[ "$(left_of --workarea 70,0,1296x768)" = "$want" ] ||
  { echo "in the work area the window is at x $(left_of --workarea 70,0,1296x768), not $want"; fail=1; }

# A bad line stops the runner with status 2 and its line number, before anything runs.
set +e
printf 'click Btn_exp1\nclip\nfrobnicate\n' | "$runner" >/dev/null 2>"$dir/err"
status=$?
set -e
[ "$status" = 2 ] || { echo "a bad line gave status $status"; fail=1; }
grep -q "line 3" "$dir/err" || { echo "the error names no line 3: $(cat "$dir/err")"; fail=1; }
exit $fail
