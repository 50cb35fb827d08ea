// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/win32/embedded_fonts.h"

#include "embedded_fonts_table.h"  // generated: kEmbeddedFaces, the faces and where they lie
#include "ui/font_registry.h"

bool registerEmbeddedFonts() {
  bool ok = true;
  for (const EmbeddedFace& f : kEmbeddedFaces)
    ok = ui::registerFont(f.family, f.bold, f.italic, f.begin, static_cast<std::size_t>(f.end - f.begin)) &&
         ok;
  // The families fontconfig gives on Debian for the names the declarations use.
  for (const FaceAlias& a : kFaceAliases) ui::registerFontAlias(a.alias, a.family);
  return ok;
}
