#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows test program under Wine on an Xvfb of its own, so that it can make windows.
#   on_xvfb.sh PROGRAM.exe [ARGS...]
. "$(dirname "$0")/wine.sh"
wine_begin "$1" /bin/true
start_xvfb 1920x1080
wine "$@"
