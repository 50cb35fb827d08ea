#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Moves the wasm module, which Emscripten's single-file page holds as one base64 string in its
script, into script elements of less than 64 KiB each, ahead of it, decoded into the module's
bytes (Module.wasmBinary) before the program's script runs.

WebKit grows the text of a script element by copying it whole for each piece of the page it
parses, so a 2.8 MB script took it about 0.7 s to read before anything ran; pieces this size
are read in 0.1 s. Decoded here with atob, the module is not fetched back from a data: URL,
which took Chromium and Firefox some 50 ms more (perf/web_page.sh).

  split_page_data.py PAGE      rewrites PAGE in place
"""
import re
import sys

PIECE = 65532  # a multiple of 4: each piece is whole base64 on its own
PREFIX = "data:application/octet-stream;base64,"


def main(path):
    page = open(path, encoding="utf-8").read()
    found = list(re.finditer(r'"' + re.escape(PREFIX) + r'([A-Za-z0-9+/=]+)"', page))
    if len(found) != 1:
        sys.exit(f"split_page_data: {path}: {len(found)} embedded modules, one expected")
    m = found[0]
    script = page.rfind("<script>", 0, m.start())
    if script < 0:
        sys.exit(f"split_page_data: {path}: the module is not in a script element")
    data = m.group(1)
    pieces = "".join(f'<script>wasmPieces.push("{data[i:i + PIECE]}")</script>\n'
                     for i in range(0, len(data), PIECE))
    decode = ("<script>(function () {\n"
              "  var parts = wasmPieces.map(atob), n = 0, at = 0;\n"
              "  for (var p of parts) n += p.length;\n"
              "  var bytes = new Uint8Array(n);\n"
              "  for (var p of parts) for (var i = 0; i < p.length; i++) bytes[at++] = p.charCodeAt(i);\n"
              "  Module.wasmBinary = bytes;\n"
              "  wasmPieces = null;\n"
              "})();</script>\n")
    # The string left where the module was still names a data: URL, so nothing is fetched.
    page = (page[:script] + "<script>var wasmPieces = [];</script>\n" + pieces + decode + page[script:m.start()]
            + f'"{PREFIX}"' + page[m.end():])
    open(path, "w", encoding="utf-8").write(page)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
