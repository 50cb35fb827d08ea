#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows program on Debian: installs the cross tools, cross-builds the libraries
# once into the user's cache (tools/mingw-deps.sh) and then the program against them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/tools/install-deps.sh" --windows
prefix=$(bash "$root/tools/mingw-deps.sh")
echo "libraries for Windows: $prefix"
