#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The same screens, drawn by the Windows build of the scripted runner under Wine and by the
# native one: the README's screenshots, every pixel alike (the same cairo, pixman and FreeType
# sources, the same faces, one text rendering set in the painter).
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
WIN_RUNNER="$3"
[ -f "$WIN_RUNNER" ] || fail "no Windows incline-lab-script: ${WIN_RUNNER:-(not given)}"
SCRIPT="$(dirname "$0")/../../../docs/screens.script"
mkdir -p "$E2E_TMP/native" "$E2E_TMP/windows"
sed "s#^shot docs/#shot $E2E_TMP/native/#" "$SCRIPT" | "$RUNNER" >/dev/null || fail "the native runner failed"
# Wine reads a path from the root as one on the current folder's drive, Z:, which is all of /.
sed "s#^shot docs/#shot $E2E_TMP/windows/#" "$SCRIPT" >"$E2E_TMP/windows.script"
wine "$WIN_RUNNER" "$E2E_TMP/windows.script" >/dev/null || fail "the Windows runner failed"

count=0
for native in "$E2E_TMP"/native/*.png; do
  name="$(basename "$native")"
  [ -f "$E2E_TMP/windows/$name" ] || fail "the Windows runner drew no $name"
  n="$(compare -metric AE "$native" "$E2E_TMP/windows/$name" null: 2>&1 | awk '{printf "%d", $1}')"
  expect_eq "pixels of $name that differ" "$n" "0"
  count=$((count + 1))
done
[ "$count" -ge 7 ] || fail "only $count screens were drawn"
