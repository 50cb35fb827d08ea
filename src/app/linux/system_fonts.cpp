// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/linux/system_fonts.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "system_faces_table.h"  // generated: kSystemFaces, kFaceAliases
#include "ui/font_registry.h"

// Checks that each listed file exists before registering the first, so a missing path leaves
// nothing half registered. A failed registration does not stop the others: the remaining faces and
// the aliases still follow, and the result is false.
bool registerSystemFonts() {
  if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH")) return false;
  std::error_code error;
  for (const SystemFace& f : kSystemFaces)
    if (!std::filesystem::is_regular_file(f.path, error)) return false;
  bool ok = true;
  for (const SystemFace& f : kSystemFaces)
    ok = ui::registerFontFile(f.family, f.bold, f.italic, f.path) && ok;
  for (const FaceAlias& a : kFaceAliases) ui::registerFontAlias(a.alias, a.family);
  return ok;
}
