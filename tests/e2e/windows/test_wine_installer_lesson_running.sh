#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer and the uninstaller with the installed lesson running:
# - silently, each fails with status 2 and a line in the log named by /LOG=, and changes nothing;
# - with its pages (Openbox on Xvfb), the installer asks to close the lesson; its question is the
#   active window with the lesson under it, no longer topmost; closed, the lesson is out of the
#   way and "Повтор" goes on with the installation. Its pages are checked on the way: the mode
#   page offers all users, the name stands in quotes in the caption, every text of the finish
#   page is whole, and the footer is our own.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
. "$(dirname "$0")/installer.sh"
IFS='|' read -r _ _ DIR _ _ <<<"${INSTALL_MODES[0]}"
KEY="HKCU\\$UNINSTALL\\incline-lab"
forget_installations
start_xvfb 1920x1080
start_openbox

wine "$SETUP" /S || fail "the first installation failed (status $?)"
BIN="$DIR/incline-lab.exe"
start_app
wait_window
stamp="$(stat -c %Y.%s "$BIN" "$DIR/uninstall.exe")"
LOG="$E2E_TMP/setup.log"

note "--- silently, while the lesson runs"
wine "$SETUP" /S "/LOG=$(winepath -w "$LOG")"
expect_eq "exit status of the installer" "$?" "2"
quiet_uninstall HKCU "/LOG=$(winepath -w "$LOG")"
expect_eq "exit status of the uninstaller" "$?" "2"
expect_eq "the log" "$(utf16_text "$LOG")" "$(printf 'incline-lab: %s is in use by a running lesson; nothing was changed\n' \
  "$(winepath -w "$BIN")" | sed p)"
expect_eq "the installed files" "$(stat -c %Y.%s "$BIN" "$DIR/uninstall.exe")" "$stamp"
expect_eq "listed" "$(registered "$KEY" DisplayName)" "\"$NAME\""
is_running || fail "the lesson ended"

note "--- with its pages"
CAPTION_SETUP="Установка «$NAME»"
wine "$SETUP" >"$E2E_TMP/setup.out" 2>&1 &
SETUP_PID=$!
# The page of the installation's mode, then the folder's: Enter takes the default button.
page() {
  local want="$1" i
  for i in $(seq $((WAIT_S * 4))); do
    probe texts >"$E2E_TMP/texts" 2>/dev/null
    grep -qF "$want" "$E2E_TMP/texts" && return 0
    sleep 0.25
  done
  fail "no page with \"$want\": $(cut -f3 "$E2E_TMP/texts" | tr '\n' '|')"
}
# (NSIS puts a space after it.)
setup_window="$(timeout "$WAIT_S" xdotool search --sync --onlyvisible --name "^${CAPTION_SETUP} ?\$" 2>/dev/null | head -n 1)"
[ -n "$setup_window" ] || fail "no window named \"$CAPTION_SETUP\""
xdotool windowactivate --sync "$setup_window" 2>/dev/null
page "Установить для всех пользователей"
grep -qxF "$(printf 'whole\tStatic\tincline-lab 1.0.0')" "$E2E_TMP/texts" ||
  fail "no footer of our own: $(cut -f3 "$E2E_TMP/texts" | tr '\n' '|')"
xdotool key Return
page "Выбор папки установки"
xdotool key Return
page "сейчас открыта"
expect_eq "the lesson topmost while the question is asked" "$(probe topmost)" "0"
expect_eq "the lesson under the question" "$(probe under)" "1"
# The pupil goes back to the lesson and closes it.
xdotool windowactivate --sync "$WIN" key Escape 2>/dev/null
wait_exit
# The question again, to answer "Повтор" (its default button).
for w in $(xdotool search --onlyvisible --name "^${CAPTION_SETUP} ?\$" 2>/dev/null); do
  xdotool windowactivate --sync "$w" 2>/dev/null
  probe texts | grep -qF "сейчас открыта" && { xdotool key Return; break; }
done
page "Установка завершена"
# Measured in MUI's fonts where Wine gives no control's font to another process: the dialog's
# (8 points) for the texts, 12-point bold for the page's heading.
TITLE="Установка завершена"
probe texts "MS Shell Dlg" 8 400 >"$E2E_TMP/texts"
probe texts "MS Shell Dlg" 12 700 | grep -F "$TITLE" >"$E2E_TMP/title"
grep -q . "$E2E_TMP/title" || fail "no heading on the finish page"
while IFS=$'\t' read -r fit cls text; do
  [ "$text" = "$TITLE" ] && continue
  [ "$fit" = whole ] || fail "the finish page's $cls \"$text\" is clipped"
done <"$E2E_TMP/texts"
expect_eq "the finish page's heading" "$(cut -f1 "$E2E_TMP/title")" "whole"
note "finish page: $(cut -f3 "$E2E_TMP/texts" | tr '\n' '|')"
grep -qF "Запустить лабораторную работу" "$E2E_TMP/texts" || fail "no check box to start the lesson"
# "Готово": the installer ends and starts the lesson anew.
xdotool key Return
for _ in $(seq $((WAIT_S * 10))); do kill -0 "$SETUP_PID" 2>/dev/null || break; sleep 0.1; done
wait "$SETUP_PID"
expect_eq "exit status of the installer with its pages" "$?" "0"
wait_window
press_key Escape
for _ in $(seq $((WAIT_S * 10))); do [ -z "$(xdotool search --onlyvisible --name "^${CAPTION}\$" 2>/dev/null)" ] && break; sleep 0.1; done

wine "$DIR/uninstall.exe" /S || fail "the uninstaller failed (status $?)"
for _ in $(seq $((WAIT_S * 10))); do [ -e "$DIR" ] || break; sleep 0.1; done
[ ! -e "$DIR" ] || fail "the uninstaller left $DIR"
