#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The .deb on a fresh machine: a minimal Debian of this machine's own release, made with
# debootstrap from the registry its apt sources name, installs the package with apt alone
# (every dependency resolved by apt); the installed program, started inside it under an Xvfb of
# ours, shows the title page exactly as the headless back end draws it here: the fonts found, the
# lettering and the buttons whole.
#
#   test_fresh_debian.sh PACKAGE-DIR PATH-TO-incline-lab-script
#
# The debootstrapped tree is kept in ${XDG_CACHE_HOME:-~/.cache}/incline-lab/ and copied for each
# run, so only the first run downloads the base system; the apt downloads are kept beside it.
. "$(dirname "$0")/../e2e/xserver.sh"
. "$(dirname "$0")/fresh_root.sh"
pkgdir="$1"
e2e_begin "$2"
[ -d "$pkgdir" ] || fail "usage: $0 PACKAGE-DIR PATH-TO-incline-lab-script"
need compare import
debs=("$pkgdir"/incline-lab_*_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one incline-lab .deb in $pkgdir"
deb="${debs[0]}"

. /etc/os-release
fresh_base "${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"
fresh_root
cp "$deb" "$ROOT/tmp/"

started=$SECONDS
in_root apt-get update -q >"$E2E_TMP/apt.log" 2>&1 || { tail -n 20 "$E2E_TMP/apt.log" >&2; fail "apt-get update in the chroot failed"; }
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" \
  >>"$E2E_TMP/apt.log" 2>&1 || { tail -n 30 "$E2E_TMP/apt.log" >&2; fail "apt could not install the .deb"; }
note "apt installed the .deb and $(grep -c '^Setting up ' "$E2E_TMP/apt.log") packages in all, in $((SECONDS - started)) s"
in_root dpkg-query -W -f='${Status}\n' incline-lab fonts-liberation2 fonts-dejavu-core | grep -vx 'install ok installed' &&
  fail "not installed in the chroot: the package or a font it depends on"
expect_eq "--version in the chroot" "$(in_root incline-lab --version)" "incline-lab $(dpkg-deb -f "$deb" Version)"

# What the title page must look like: this machine's headless back end, same fonts, same code.
printf 'shot %s\n' "$E2E_TMP/expected.png" | "$BIN" || fail "the scripted runner could not draw the title page"

start_xvfb 1600x900
fresh_bind /tmp/.X11-unix /tmp/.X11-unix
in_root env DISPLAY="$DISPLAY" incline-lab >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
APP_PID=$!
wait_window
expect_window_as_headless "the title page in the fresh Debian" "${TMPDIR:-/tmp}/incline-fresh-shown.png"
note "title page in the fresh Debian: the same pixels as the headless back end's"
press_key Escape
wait_exit
expect_eq "exit status in the chroot" "$APP_RC" "0"
