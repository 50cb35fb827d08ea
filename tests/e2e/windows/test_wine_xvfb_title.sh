#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine, on a screen of one fixed size (the switch to 1600x900 cannot
# happen): its 1600x720 window is centred on the desktop, frame included, the title page shows
# complete (lettering, illustration, the five buttons: the same pixels as the native program
# draws), and Esc ends it with status 0.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
start_xvfb 1920x1080

start_and_see_title_page
# Without a window manager only the client area is an X window. Around it lies the frame that
# Windows (here Wine) gives a dialog: side and bottom borders alike, the caption above; the
# outer 1600x720 is what is centred.
side=$(((1600 - CW) / 2))
top=$((720 - CH - side))
[ "$side" -ge 0 ] && [ "$top" -gt "$side" ] || fail "no dialog frame fits a ${CW}x${CH} client in 1600x720"
note "frame: sides and bottom $side, top $top"
expect_eq "outer corner" "$((CX - side)),$((CY - top))" "$(((1920 - 1600) / 2)),$(((1080 - 720) / 2))"

press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
