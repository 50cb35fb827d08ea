# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the installer's tests: where an installation lands in the Wine prefix, and its
# entry in the registry. Sourced after wine.sh, once wine_begin has run.
SETUP="$(dirname "$BIN")/incline-lab-setup.exe"
[ -f "$SETUP" ] || fail "no installer beside the program: $SETUP"
PROBE="$(dirname "${3:-}")/win32-probe.exe"
[ -f "$PROBE" ] || fail "no win32-probe.exe beside the Windows runner: $PROBE"
probe() { wine "$PROBE" "$@" | tr -d '\r'; }
NAME="Определение КПД наклонной плоскости"
UNINSTALL='Software\Microsoft\Windows\CurrentVersion\Uninstall'
USER_DIR="$WINEPREFIX/drive_c/users/$(id -un)"
TEMP_DIR="$USER_DIR/Temp"
# mode | its switch | the program's folder | the Start-menu entry | the registry's root
INSTALL_MODES=(
  "current user|/CurrentUser|$USER_DIR/AppData/Local/Programs/incline-lab|$USER_DIR/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$NAME.lnk|HKCU"
  "all users|/AllUsers|$WINEPREFIX/drive_c/Program Files/incline-lab|$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$NAME.lnk|HKLM"
)

# A value of a key, read from an export (reg query prints in a code page without Cyrillic);
# empty when there is none.
registered() {
  rm -f "$E2E_TMP/key.reg"
  wine reg export "$1" "$(winepath -w "$E2E_TMP/key.reg")" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$E2E_TMP/key.reg" | tr -d '\r' | sed -n "s/^\"$2\"=//p"
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }

# What a failed run may have left in the shared prefix goes first.
forget_installations() {
  local m dir link root
  for m in "${INSTALL_MODES[@]}"; do
    IFS='|' read -r _ _ dir link root <<<"$m"
    rm -rf "$dir" "$link"
    wine reg delete "$root\\$UNINSTALL\\incline-lab" /f >/dev/null 2>&1
  done
}

# The text of a file Windows wrote as UTF-16 (the installer's log).
utf16_text() { iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r'; }

# Uninstalls the way Windows does it, by the entry's QuietUninstallString under the root key
# ROOT, with the switches given put before NSIS's last one (_?=); the uninstaller's status.
quiet_uninstall() {
  local root="$1" quiet
  shift
  quiet="$(registered "$root\\$UNINSTALL\\incline-lab" QuietUninstallString | sed 's/^"//; s/"$//; s/\\"/"/g; s/\\\\/\\/g')"
  [ -n "$quiet" ] || fail "no QuietUninstallString under $root"
  note "uninstalling: $quiet $*"
  wine "$PROBE" run "${quiet% _\?=*}${*:+ $*} _?=${quiet##* _\?=}"
}
