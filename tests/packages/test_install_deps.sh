#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/install-deps.sh for a user who is not root: nothing to do is silent; a missing package
# goes through sudo where there is one, and without sudo the user gets one line saying what to
# run as root, and status 1. Only --test brings in packages-test.txt. Run on a copy of the
# script beside package lists of our own, as nobody when we are root, with a PATH that has or
# lacks a stand-in sudo that only writes down what it was asked to do.
. "$(dirname "$0")/../e2e/xserver.sh"
src="$(cd "$(dirname "$0")/../.." && pwd)"
need dpkg-query
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-deps.XXXXXX")" || fail "no temporary directory"
trap 'rm -rf "$E2E_TMP"' EXIT
chmod 755 "$E2E_TMP"
tree="$E2E_TMP/tree"
mkdir -p "$tree/tools" "$E2E_TMP/bin" "$E2E_TMP/bin-sudo"
cp "$src/tools/install-deps.sh" "$tree/tools/"
for tool in bash cat dirname dpkg-query env grep id; do
  ln -s "$(command -v "$tool")" "$E2E_TMP/bin/$tool"
  ln -s "$(command -v "$tool")" "$E2E_TMP/bin-sudo/$tool"
done
cat >"$E2E_TMP/bin-sudo/sudo" <<SUDO
#!$(command -v bash)
echo "\$*" >>"$E2E_TMP/sudo.log"
SUDO
chmod 755 "$E2E_TMP/bin-sudo/sudo"
chmod -R a+rX "$E2E_TMP"
touch "$E2E_TMP/sudo.log" && chmod 666 "$E2E_TMP/sudo.log"

as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
absent=incline-lab-absent-package

# packages.txt | packages-test.txt | option | sudo? | status | stderr (pattern, "" = empty) | asked of sudo
cases=(
  "bash|grep||no|0|||"
  "bash|$absent||no|0|||"
  "bash $absent|grep||no|1|^install-deps: .*as root, run: apt-get install .*$absent$||"
  "bash|$absent|--test|no|1|^install-deps: .*as root, run: apt-get install .*$absent$||"
  "$absent|grep|--bogus|no|2|^usage: ||"
  "bash $absent|grep||yes|0||env DEBIAN_FRONTEND=noninteractive apt-get update -q;env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $absent"
)
for c in "${cases[@]}"; do
  IFS='|' read -r main test opt sudo status err asked <<<"$c"
  tr ' ' '\n' <<<"$main" >"$tree/packages.txt"
  tr ' ' '\n' <<<"$test" >"$tree/packages-test.txt"
  : >"$E2E_TMP/sudo.log"
  path="$E2E_TMP/bin"
  [ "$sudo" = yes ] && path="$E2E_TMP/bin-sudo"
  what="packages.txt: $main, packages-test.txt: $test, option: ${opt:-none}, sudo: $sudo"
  # shellcheck disable=SC2086  # no option is no argument
  "${as_user[@]}" env -i PATH="$path" bash "$tree/tools/install-deps.sh" $opt >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  expect_eq "status ($what)" "$?" "$status"
  if [ -z "$err" ]; then
    [ ! -s "$E2E_TMP/err" ] || fail "$what: stderr: $(cat "$E2E_TMP/err")"
  else
    expect_eq "lines on stderr ($what)" "$(wc -l <"$E2E_TMP/err" | tr -d ' ')" "1"
    grep -qE "$err" "$E2E_TMP/err" || fail "$what: stderr \"$(cat "$E2E_TMP/err")\" does not match $err"
  fi
  expect_eq "asked of sudo ($what)" "$(paste -sd ';' "$E2E_TMP/sudo.log")" "$asked"
  if [ "$sudo" = no ]; then
    [ ! -s "$E2E_TMP/out" ] || fail "$what: stdout: $(cat "$E2E_TMP/out")"
  fi
done
