#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts the faces the page carries to the characters the program can show.

    cut_faces.py SOURCE_DIR OUT_DIR FILE...

Writes each FILE, cut, to OUT_DIR under its own name (cmake/web.cmake puts them in the faces'
table). The characters kept are those a pupil can type on a Russian or Latin keyboard (Latin-1,
Cyrillic, common punctuation) and every character that appears in the program's own sources
under SOURCE_DIR. Outlines, metrics and the hinting programs are kept as they are, so FreeType
draws each kept glyph as from the full file.
"""
import io
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TYPABLE = [
    (0x20, 0x7E),      # ASCII
    (0xA0, 0xFF),      # Latin-1: no-break space, «», °, ±, ×, ÷ ...
    (0x400, 0x45F),    # Russian and the other common Cyrillic letters
    (0x490, 0x491),    # Ґ ґ
    (0x2010, 0x2026),  # dashes, quotation marks, bullet, ellipsis
    (0x2030, 0x203A),  # per mille, primes, single guillemets
    (0x20AC, 0x20AC),  # euro
    (0x2116, 0x2116),  # numero
    (0x2212, 0x2212),  # minus
]


def program_characters(src: pathlib.Path) -> set[int]:
    chars = set()
    for path in sorted(src.rglob("*")):
        if path.suffix in {".cpp", ".h"}:
            chars.update(ord(c) for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return chars


def cut(path: str, unicodes: set[int]) -> bytes:
    options = subset.Options()
    options.layout_features = []  # cairo draws without OpenType layout
    options.name_IDs = []
    options.notdef_outline = True
    options.hinting = True
    options.glyph_names = False
    options.drop_tables += ["FFTM"]  # a font editor's timestamp
    font = TTFont(path)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(u for u in unicodes if u in font.getBestCmap()))
    sub.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main() -> int:
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    src, out, files = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:]
    unicodes = program_characters(src)
    for lo, hi in TYPABLE:
        unicodes.update(range(lo, hi + 1))
    out.mkdir(parents=True, exist_ok=True)
    for path in files:
        (out / pathlib.Path(path).name).write_bytes(cut(path, unicodes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
