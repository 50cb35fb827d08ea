#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer, run silently as an ordinary user: the program and its licences land in the
# user's own programs folder, with a Start-menu entry and an uninstaller that Windows lists in
# the user's part of the registry; the uninstaller takes all of it away again.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
SETUP="$(dirname "$BIN")/incline-lab-setup.exe"
[ -f "$SETUP" ] || fail "no installer beside the program: $SETUP"
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\incline-lab'
user_dir() { echo "$WINEPREFIX/drive_c/users/$(id -un)/$1"; }
DIR="$(user_dir AppData/Local/Programs/incline-lab)"
LINK="$(user_dir 'AppData/Roaming/Microsoft/Windows/Start Menu/Programs')/Определение КПД наклонной плоскости.lnk"
# A value of the key, read from an export (reg query prints in a code page without Cyrillic).
registered() {
  rm -f "$E2E_TMP/key.reg"
  wine reg export "$KEY" "$(winepath -w "$E2E_TMP/key.reg")" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$E2E_TMP/key.reg" | tr -d '\r' | sed -n "s/^\"$1\"=//p"
}

# What a failed run may have left in the shared prefix goes first.
rm -rf "$DIR" "$LINK"
wine reg delete "$KEY" /f >/dev/null 2>&1

wine "$SETUP" /S || fail "the installer failed (status $?)"
[ -f "$DIR/incline-lab.exe" ] || fail "no program in $DIR"
cmp -s "$DIR/incline-lab.exe" "$BIN" || fail "the installed program is not the one built"
ls "$DIR/licences/"*.txt >/dev/null 2>&1 || fail "no licences beside the installed program"
[ -f "$LINK" ] || fail "no Start-menu entry"
expect_eq "listed name" "$(registered DisplayName)" '"Определение КПД наклонной плоскости"'
expect_eq "uninstaller" "$(registered UninstallString)" \
  '"\"C:\\users\\'"$(id -un)"'\\AppData\\Local\\Programs\\incline-lab\\uninstall.exe\""'

# The uninstaller runs on from a copy of itself, so the test waits for it to finish.
wine "$DIR/uninstall.exe" /S || fail "the uninstaller failed (status $?)"
for _ in $(seq $((WAIT_S * 10))); do [ -e "$DIR" ] || break; sleep 0.1; done
[ ! -e "$DIR" ] || fail "the uninstaller left $DIR: $(ls -A "$DIR")"
[ ! -e "$LINK" ] || fail "the uninstaller left the Start-menu entry"
expect_eq "listed after uninstalling" "$(registered DisplayName)" ""
