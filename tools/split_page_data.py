#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Moves the wasm module, which Emscripten's single-file page holds as one base64 string in its
script, into data blocks (script elements no engine runs) of less than 64 KiB each, ahead of it.
A script after them decodes them into the module's bytes and starts compiling the module, while
the program's own script is still being read; the program instantiates that module
(Module.instantiateWasm) instead of compiling a copy of the bytes itself.

WebKit grows the text of a script element by copying it whole for each piece of the page it
parses, so a 2.8 MB element took it about 0.3 s to read (0.7 s when it was the script itself);
pieces this size are read in 26 ms. As scripts, each compiled though it only handed over its
string, they took 32 ms in Firefox, 65 in Chromium and 43 in WebKitGTK; as data blocks 3, 49
and 26. Decoded here, the module is not fetched back from a data: URL (which took Chromium and
Firefox some 50 ms more); by the engine's own decoder where it has one (setFromBase64), in 2-8
ms, where a loop over atob's string took 20. Fed piece by piece to a streaming compile instead,
the pieces were read more slowly in all three engines; pieces of 16 KiB were read more
slowly too. (Timed in a copy of the page with performance marks between its phases.)

  split_page_data.py PAGE      rewrites PAGE in place
"""
import base64
import re
import sys

PIECE = 65532  # a multiple of 4: each piece is whole base64 on its own
PREFIX = "data:application/octet-stream;base64,"

# The pieces are data blocks, not scripts: no engine compiles them. The script after them
# decodes them, lets their text go and starts the compiling, then hands the program the module.
# Without WebAssembly nothing is started: the program's script says so.
KIND = "application/x-wasm-base64"
LOADER = """<script>(function () {
  var pieces = document.querySelectorAll('script[type="%s"]');
  var bytes = new Uint8Array(%d), at = 0;
  for (var n = 0; n < pieces.length; n++) {
    var text = pieces[n].text;
    pieces[n].remove();
    if (bytes.setFromBase64) {
      at += bytes.subarray(at).setFromBase64(text).written;
      continue;
    }
    var s = atob(text);
    for (var i = 0; i < s.length; i++) bytes[at + i] = s.charCodeAt(i);
    at += s.length;
  }
  if (typeof WebAssembly != "object") return;
  var compiled = WebAssembly.compile(bytes);
  Module.instantiateWasm = function (imports, receive) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
    }).catch(function (e) { abort(e); });
    return {};
  };
})();</script>
"""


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
    pieces = "".join(f'<script type="{KIND}">{data[i:i + PIECE]}</script>\n' for i in range(0, len(data), PIECE))
    size = len(base64.b64decode(data))
    # The string left where the module was still names a data: URL, so nothing is fetched.
    page = (page[:script] + pieces + LOADER % (KIND, size) + page[script:m.start()]
            + f'"{PREFIX}"' + page[m.end():])
    open(path, "w", encoding="utf-8").write(page)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
