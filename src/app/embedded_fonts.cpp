// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/embedded_fonts.h"

#include "faces_table.h"  // generated: kFaces, the faces and where their copies lie
#include "ui/font_registry.h"

bool registerEmbeddedFonts() {
  bool ok = true;
  for (const TableFace& f : kFaces)
    ok = ui::registerFont(f.family, f.bold, f.italic, f.begin, static_cast<std::size_t>(f.end - f.begin)) &&
         ok;
  // The families fontconfig gives on Debian for the names the declarations use.
  for (const FaceAlias& a : kFaceAliases) ui::registerFontAlias(a.alias, a.family);
  return ok;
}
