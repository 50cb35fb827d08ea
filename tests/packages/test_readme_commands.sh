#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's first command on a fresh machine, as a newcomer runs it: a minimal Debian of the
# given release (debootstrap, nothing added), the work tree copied in as a clone has it, the
# command taken from the README and run there verbatim, as root or as a user who has sudo. It must install what it needs,
# build, and show the window on our X server outside the chroot, with the title page exactly as
# the headless back end draws it on that system (the scripted runner built there: a newer
# FreeType draws the heading's glyphs a little otherwise than this machine's); Esc ends it with
# status 0. A second start, watched by
# strace, opens the faces where that release installs them and reads no font configuration.
#
#   test_readme_commands.sh SUITE root|sudo PATH-TO-incline-lab-script
. "$(dirname "$0")/../e2e/xserver.sh"
. "$(dirname "$0")/fresh_root.sh"
src="$(cd "$(dirname "$0")/../.." && pwd)"
suite="$1"
who="$2"
e2e_begin "$3"
[ -n "$suite" ] && { [ "$who" = root ] || [ "$who" = sudo ]; } || fail "usage: $0 SUITE root|sudo PATH-TO-incline-lab-script"
need git compare import strace xdotool
# Installing and building takes minutes; anything else still has WAIT_S.
BUILD_WAIT_S=2400

fresh_base "$suite"
fresh_root

# A user with sudo: the one thing such a machine has that a fresh one lacks.
tree=/root/incline-lab
as_user=(bash -c)
if [ "$who" = sudo ]; then
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends sudo >"$E2E_TMP/sudo.log" 2>&1 &&
    in_root useradd -m teacher && echo 'teacher ALL=(ALL) NOPASSWD: ALL' >"$ROOT/etc/sudoers.d/teacher" ||
    { tail -n 20 "$E2E_TMP/sudo.log" >&2; fail "cannot make a user with sudo in the chroot"; }
  tree=/home/teacher/incline-lab
  as_user=(setpriv --reuid=teacher --regid=teacher --init-groups env HOME=/home/teacher USER=teacher bash -c)
fi

# The tree as a clone of it has it: what git tracks, with the uncommitted edits.
mkdir -p "$ROOT$tree"
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  xargs -0 cp --parents -t "$ROOT$tree") || fail "cannot copy the work tree into the chroot"
[ "$who" = root ] || in_root chown -R teacher:teacher "$tree"

# The first command of the README's set-up section, as it stands there.
command="$(awk '/^## Set-up on a fresh Debian machine/ {s = 1} s && /^```sh$/ {c = 1; next} c && /^```$/ {exit} c' "$src/README.md")"
[ -n "$command" ] && [ "$(wc -l <<<"$command")" -eq 1 ] || fail "no one-line first command in the README's set-up section: $command"
note "the README's first command: $command"

printf 'shot %s\n' "$E2E_TMP/here.png" | "$BIN" || fail "the scripted runner could not draw the title page"
start_xvfb 1600x900
fresh_bind /tmp/.X11-unix /tmp/.X11-unix

started=$SECONDS
in_root env DISPLAY="$DISPLAY" "${as_user[@]}" "cd $tree && $command" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
APP_PID=$!
WIN=""
while [ -z "$WIN" ]; do
  is_running || { wait "$APP_PID"; fail "the command ended with status $? before the window showed"; }
  [ $((SECONDS - started)) -lt "$BUILD_WAIT_S" ] || fail "no window within $BUILD_WAIT_S s"
  sleep 1
  WIN="$(xdotool search --onlyvisible --name "^${CAPTION}\$" 2>/dev/null | head -n 1)"
done
installed="$(grep -c '^Setting up ' "$E2E_TMP/app.out")"
note "$suite, as $who: the window showed $((SECONDS - started)) s after the command began; it installed $installed packages"

in_root "${as_user[@]}" "cd $tree && cmake --build --preset release --target incline-lab-script && printf 'shot /tmp/expected.png\n' | build/release/incline-lab-script" \
  >"$E2E_TMP/runner.log" 2>&1 || { tail -n 20 "$E2E_TMP/runner.log" >&2; fail "$suite: the scripted runner could not be built or draw"; }
cp "$ROOT/tmp/expected.png" "$E2E_TMP/expected.png"
note "$suite: its headless title page differs from this machine's in $(compare -metric AE "$E2E_TMP/expected.png" "$E2E_TMP/here.png" null: 2>&1) pixels"

expect_window_as_headless "$suite: the title page" "${TMPDIR:-/tmp}/incline-readme-$suite-shown.png"
note "$suite: the title page has the same pixels as the headless back end's"
press_key Escape
wait_exit
expect_eq "status of the README's first command on $suite" "$APP_RC" "0"

# Where this release keeps the faces, and that nothing reads a font configuration.
program="$ROOT$tree/build/release/incline-lab"
[ -x "$program" ] || fail "no program at $tree/build/release/incline-lab"
strace -f -e trace=open,openat -o "$E2E_TMP/opened" \
  chroot "$ROOT" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" "$tree/build/release/incline-lab" \
  >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
APP_PID=$!
wait_window
press_key Escape
wait_exit
expect_eq "status of the second start on $suite" "$APP_RC" "0"
grep -E '"/etc/fonts/|fonts\.conf' "$E2E_TMP/opened" | grep -v ENOENT | head -n 3 >"$E2E_TMP/conf"
[ ! -s "$E2E_TMP/conf" ] || fail "$suite: the program read a font configuration: $(cat "$E2E_TMP/conf")"
for face in LiberationSans-Regular LiberationSerif-Regular DejaVuSans; do
  opened="$(sed -n "s#.*\"\(/usr/share/fonts/[^\"]*/$face\.ttf\)\".* = [0-9].*#\1#p" "$E2E_TMP/opened" | head -n 1)"
  [ -n "$opened" ] || fail "$suite: $face.ttf was never opened"
  note "$suite: $face from $opened"
done
