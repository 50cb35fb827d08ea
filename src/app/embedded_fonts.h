// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>

// The faces a build carries inside the program, for systems that lack the ones the layout was
// drawn with. The table is generated at build time by tools/embed_fonts.py.
struct EmbeddedFont {
  const char* family;
  bool bold;
  bool italic;
  const unsigned char* data;
  std::size_t size;
};

// Another name for a carried family, as the desktop's font configuration resolves it.
struct EmbeddedFontAlias {
  const char* alias;
  const char* family;
};

std::span<const EmbeddedFont> embeddedFonts();
std::span<const EmbeddedFontAlias> embeddedFontAliases();
