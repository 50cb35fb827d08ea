#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The metainfo's display requirement, read by libappstream as a software centre reads it: the
# screens the window fits (scaled down where it must be) are accepted, a screen too small for
# the lesson is refused. Prints one line a screen; exits 1 on the first wrong verdict.
#
#   metainfo_screens.py METAINFO.xml
import sys

import gi

gi.require_version("AppStream", "1.0")
from gi.repository import AppStream, Gio  # noqa: E402

# width, height, accepted
SCREENS = [
    (1024, 768, True),
    (1280, 800, True),
    (1280, 1024, True),
    (1366, 768, True),
    (1440, 900, True),
    (1536, 864, True),
    (1600, 900, True),
    (1920, 1080, True),
    (2560, 1440, True),
    (3840, 2160, True),
    (640, 480, False),
]

metadata = AppStream.Metadata()
metadata.set_format_style(AppStream.FormatStyle.METAINFO)
metadata.parse_file(Gio.File.new_for_path(sys.argv[1]), AppStream.FormatKind.XML)
component = metadata.get_component()
requires = component.get_requires()
if not requires:
    sys.exit("metainfo_screens: the metainfo requires nothing")
wrong = 0
for width, height, accepted in SCREENS:
    system = AppStream.SystemInfo.new()
    system.set_display_length(AppStream.DisplaySideKind.SHORTEST, min(width, height))
    system.set_display_length(AppStream.DisplaySideKind.LONGEST, max(width, height))
    verdicts = [r.is_satisfied(system, None) for r in requires]
    ok = all(v[0] == AppStream.CheckResult.TRUE for v in verdicts)
    print(f"{width}x{height}: {'accepted' if ok else 'refused'}"
          + "".join(f" ({v[1]})" for v in verdicts if v[0] != AppStream.CheckResult.TRUE))
    if ok != accepted:
        wrong += 1
        print(f"metainfo_screens: {width}x{height} should be {'accepted' if accepted else 'refused'}",
              file=sys.stderr)
sys.exit(1 if wrong else 0)
