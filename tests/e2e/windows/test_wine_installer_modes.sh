#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer, silently, for the current user and (with administrator rights, which Wine's
# user has) for all users: the program where that mode puts it, its Start-menu entry, an entry
# in that part of the registry with the name, publisher and size filled in, CompanyName in the
# version resources of the program and the installer. Uninstalled the way Windows does it (the
# entry's QuietUninstallString), nothing is left: no folder, no key, nothing in %TEMP%.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
. "$(dirname "$0")/installer.sh"
forget_installations
expect_eq "CompanyName of the program" "$(probe version "$(winepath -w "$BIN")" CompanyName)" "The incline-lab authors"
expect_eq "CompanyName of the installer" "$(probe version "$(winepath -w "$SETUP")" CompanyName)" "The incline-lab authors"

for m in "${INSTALL_MODES[@]}"; do
  IFS='|' read -r mode switch dir link root <<<"$m"
  note "--- for the $mode"
  KEY="$root\\$UNINSTALL\\incline-lab"
  temp_before="$(ls -A "$TEMP_DIR" 2>/dev/null)"
  parent_before="$([ -d "$(dirname "$dir")" ] && echo yes)"
  root_before="$(key_exists "$root\\$UNINSTALL" && echo yes)"

  wine "$SETUP" /S "$switch" || fail "the installer failed for the $mode (status $?)"
  cmp -s "$dir/incline-lab.exe" "$BIN" || fail "no program in $dir"
  ls "$dir/licences/"*.txt >/dev/null 2>&1 || fail "no licences in $dir"
  [ -f "$link" ] || fail "no Start-menu entry at $link"
  expect_eq "listed name, $mode" "$(registered "$KEY" DisplayName)" "\"$NAME\""
  expect_eq "publisher, $mode" "$(registered "$KEY" Publisher)" '"The incline-lab authors"'
  size="$(registered "$KEY" EstimatedSize)"
  files_kb=$(($(find "$dir" -type f -printf '%s\n' | paste -sd+ | bc) / 1024))
  size_kb=$((16#${size#dword:}))
  [ "${size#dword:}" != "$size" ] && [ $((size_kb - files_kb)) -le 16 ] && [ $((files_kb - size_kb)) -le 16 ] ||
    fail "size listed for the $mode: $size, the files take $files_kb KB"
  note "size listed, $mode: $size_kb KB (the files: $files_kb KB)"
  for other in HKCU HKLM; do
    [ "$other" = "$root" ] && continue
    expect_eq "an entry of the other mode's, $mode" "$(registered "$other\\$UNINSTALL\\incline-lab" DisplayName)" ""
  done

  quiet_uninstall "$root" || fail "the uninstaller failed for the $mode (status $?)"
  # It runs on from a copy of itself, and that copy's file goes after it.
  for _ in $(seq $((WAIT_S * 10))); do
    [ ! -e "$dir" ] && [ "$(ls -A "$TEMP_DIR" 2>/dev/null)" = "$temp_before" ] && break
    sleep 0.1
  done
  [ ! -e "$dir" ] || fail "the uninstaller left $dir: $(ls -A "$dir")"
  [ ! -e "$link" ] || fail "the uninstaller left the Start-menu entry"
  expect_eq "%TEMP% after uninstalling for the $mode" "$(ls -A "$TEMP_DIR" 2>/dev/null)" "$temp_before"
  expect_eq "the folder above the program's, $mode" "$([ -d "$(dirname "$dir")" ] && echo yes)" "$parent_before"
  key_exists "$KEY" && fail "the uninstaller left $KEY"
  expect_eq "the registry's list of uninstallers, $mode" "$(key_exists "$root\\$UNINSTALL" && echo yes)" "$root_before"
done
