#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With a font configuration that knows no fonts, the program still shows its window, and says on
# stderr, once for each font it draws with, that the font is missing and which Debian package
# brings it; Esc closes it as ever.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xvfb 1920x1080
cat >"$E2E_TMP/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <cachedir>$E2E_TMP/fontconfig-cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE="$E2E_TMP/fonts.conf"

start_app
wait_window
press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
missing() { echo "incline-lab: warning: the font \"$1\" is not installed, so texts are drawn in another and may not fit (install the package $2)"; }
expect_eq "stderr" "$(cat "$E2E_TMP/app.err")" "$(missing "Liberation Sans" fonts-liberation2
missing "Liberation Serif" fonts-liberation2
missing "DejaVu Sans" fonts-dejavu-core)"
