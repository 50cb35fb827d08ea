#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine as a screen reader sees it through MSAA (win32-msaa-client,
# built beside the Windows runner): every control of every page with the role and name of the
# shared table, the window's place; the pages' buttons pressed by their default action, the
# weighing by that of "вес бруска" with its reading announced; a cell's value after typing; the
# rest of the lesson by keys (Alt+2 to Alt+8 by their places on the keyboard, Tab into the
# cells), each step's reading, the check's result and "Готово" heard as alert events.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
CLIENT="$(dirname "${3:-}")/win32-msaa-client.exe"
[ -f "$CLIENT" ] || fail "no win32-msaa-client.exe beside the Windows runner: $CLIENT"
TABLE="$(cd "$(dirname "$0")/../../a11y" && pwd)/expected.tsv"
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

# Presses KEY with a client listening from before it, which must hear each of TEXTS.
key_heard() {
  local key="$1" listener
  shift
  wine "$CLIENT" hear "$@" >"$E2E_TMP/heard" &
  listener=$!
  for _ in $(seq $((WAIT_S * 10))); do
    grep -q listening "$E2E_TMP/heard" && break
    sleep 0.1
  done
  press_key "$key"
  wait "$listener" || fail "not heard after $key: $*"
}

# The weight cell typed in, by the mouse: a cell's value is its text.
click_at $((8 + 24 + 48)) $((8 + 560 + 16))
ok wait "editable text" "Вес тела P, Н" focused
for k in 1 period 8; do press_key "$k"; done
for _ in $(seq $((WAIT_S * 4))); do
  [ "$(msaa value "editable text" "Вес тела P, Н")" = "1,8" ] && break
  sleep 0.25
done
expect_eq "the weight cell's value" "$(msaa value "editable text" "Вес тела P, Н")" "1,8"

# The other steps by their keys, sent by the keys' places, each announcing what is read.
key_heard alt+2 "Динамометр, которым тянут брусок: показывает 1,4 Н"
ok wait "push button" "высота (Alt+3)" '!unavailable'
key_heard alt+3 "Вертикальная линейка: верхний край доски на высоте 5 см"
ok wait "push button" "убрать линейку (Alt+4)" '!unavailable'
press_key alt+4
ok wait "push button" "пройденный путь (Alt+5)" '!unavailable'
key_heard alt+5 "Линейка вдоль доски: путь бруска по доске 25 см"
ok wait "push button" "убрать линейку (Alt+6)" '!unavailable'
key_heard alt+6 "Результаты измерений и вычислений занесите в таблицу"
ok wait "push button" "проверить (Alt+7)" '!unavailable'
note "the steps run by Alt+2 to Alt+6, their readings announced"

# Into the cells with Tab, one value wrong; checked by Alt+7. A cell's text is taken away before
# typing (the weight cell has the focus and its text already).
focus_by_tab() {
  for _ in $(seq 12); do
    if msaa has "editable text" "$1" focused >/dev/null; then
      press_key End
      for _ in 1 2 3 4 5 6; do press_key BackSpace; done
      return 0
    fi
    press_key Tab
  done
  fail "Tab does not reach $1"
}
focus_by_tab "Вес тела P, Н"
for v in 1,8 0,05 0,09 1,5 0,25 0,35 26; do
  xdotool type --delay 30 "$v"
  press_key Tab
done
expect_eq "the weight cell's value" "$(msaa value "editable text" "Вес тела P, Н")" "1,8"
expect_eq "the force cell's value" "$(msaa value "editable text" "Сила F, Н")" "1,5"
key_heard alt+7 "Верно 6 из 7. Ошибка: Сила F, Н"
expect_eq "the weight cell's mark" "$(msaa description "editable text" "Вес тела P, Н")" "верно"
expect_eq "the force cell's mark" "$(msaa description "editable text" "Сила F, Н")" "ошибка"
focus_by_tab "Сила F, Н"
xdotool type --delay 30 "1,4"
press_key Tab
key_heard alt+7 "Верно 7 из 7" "Готово"
ok wait "push button" "повторить (Alt+8)" '!unavailable'
press_key alt+8
ok wait "push button" "$BRUS" '!unavailable'
note "the lesson done by keys to Готово, and repeated by Alt+8"

press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
