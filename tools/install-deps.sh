#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are not installed yet: those of packages.txt (building and
# running), and beside them with --packages those of packages-packages.txt (the .deb and the
# .rpm), with --web packages-web.txt (the page), with --windows packages-windows.txt (the Windows
# build), and with --test all of these and packages-test.txt (the tests, the Windows and browser
# ones among them). A no-op when everything is there; uses sudo when not run as root, and says
# what to run as root when there is no sudo.
#
#   bash tools/install-deps.sh [--test] [--packages] [--web] [--windows]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
lists=("$here/packages.txt")
for a in "$@"; do
  case "$a" in
    --test) lists+=("$here/packages-test.txt" "$here/packages-packages.txt" "$here/packages-web.txt"
                    "$here/packages-windows.txt") ;;
    --packages | --web | --windows) lists+=("$here/packages-${a#--}.txt") ;;
    *) echo "usage: $0 [--test] [--packages] [--web] [--windows]" >&2; exit 2 ;;
  esac
done
present=()
for l in "${lists[@]}"; do [ -f "$l" ] && present+=("$l"); done
mapfile -t wanted < <(cat "${present[@]}" | grep -vE '^\s*(#|$)')
missing=()
declare -A seen=()
for p in "${wanted[@]}"; do
  [ -z "${seen[$p]:-}" ] || continue  # a package in two lists is asked for once
  seen[$p]=1
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not root and no sudo; as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
# (sudo resets the environment, so the front end is set on the command itself.)
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
