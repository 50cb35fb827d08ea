#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine as a screen reader sees it through MSAA (win32-msaa-client,
# built beside the Windows runner): every control of every page with the role and name of the
# shared table, the window's place; the pages' buttons pressed by their default action, the
# weighing by that of "вес бруска" with its reading announced; the next step by Alt+2, sent by
# its place on the keyboard; a cell's value after typing.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
CLIENT="$(dirname "${3:-}")/win32-msaa-client.exe"
[ -f "$CLIENT" ] || fail "no win32-msaa-client.exe beside the Windows runner: $CLIENT"
TABLE="$(cd "$(dirname "$0")/../a11y" && pwd)/expected.tsv"
msaa() {
  local out rc
  out="$(wine "$CLIENT" "$@")"
  rc=$?
  printf '%s\n' "${out//$'\r'/}"
  return $rc
}
ok() { msaa "$@" >/dev/null || fail "msaa $*"; }

start_xvfb 1920x1080
start_and_see_title_page
msaa tree "$(winepath -w "$TABLE")" >"$E2E_TMP/tree" || fail "the tree differs from expected.tsv"
note "$(tail -1 "$E2E_TMP/tree")"

BENCH="Определение КПД наклонной плоскости"
BRUS="вес бруска (Alt+1)"
DVIZ="движение тела (Alt+2)"
ok wait page "$BENCH" invisible
ok press "push button" "задание"
ok wait page "$BENCH" '!invisible'
ok wait "push button" "$BRUS" '!invisible'
ok wait "push button" "$DVIZ" unavailable
note "the bench shown by the default action of задание"

ok press "push button" "$BRUS" "Динамометр на штативе: показывает 1,8 Н"
expect_eq "the dynamometer's description" "$(msaa description picture "Динамометр на штативе")" "показывает 1,8 Н"
ok wait "push button" "$DVIZ" '!unavailable'
ok wait "push button" "$BRUS" unavailable
note "the weighing run by the default action of вес бруска, its reading announced"

# Alt+2, the next step, heard by a client listening from before the key.
wine "$CLIENT" hear "Динамометр, которым тянут брусок: показывает 1,4 Н" >"$E2E_TMP/heard" &
HEAR=$!
for _ in $(seq $((WAIT_S * 10))); do
  grep -q listening "$E2E_TMP/heard" && break
  sleep 0.1
done
press_key alt+2
wait "$HEAR" || fail "the pull's reading not announced after Alt+2"
ok wait "push button" "высота (Alt+3)" '!unavailable'
note "Alt+2 ran the pull, its reading announced"

click_at $((8 + 24 + 48)) $((8 + 560 + 16))  # the weight cell
ok wait "editable text" "Вес тела P, Н" focused
for k in 1 period 8; do press_key "$k"; done
for _ in $(seq $((WAIT_S * 4))); do
  [ "$(msaa value "editable text" "Вес тела P, Н")" = "1,8" ] && break
  sleep 0.25
done
expect_eq "the weight cell's value" "$(msaa value "editable text" "Вес тела P, Н")" "1,8"

press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
