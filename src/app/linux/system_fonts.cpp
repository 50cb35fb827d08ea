// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/linux/system_fonts.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "faces_table.h"  // generated: kFaces, kFaceAliases
#include "ui/font_registry.h"

namespace {

// The first of the places a face may be that holds it, or null.
const char* installedPath(const TableFace& f) {
  std::error_code error;
  for (const char* path : f.paths)
    if (path && std::filesystem::is_regular_file(path, error)) return path;
  return nullptr;
}

}  // namespace

bool registerSystemFonts() {
  if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH")) return false;
  const char* paths[std::size(kFaces)];
  for (std::size_t i = 0; i < std::size(kFaces); ++i)
    if (!(paths[i] = installedPath(kFaces[i]))) return false;
  bool ok = true;
  for (std::size_t i = 0; i < std::size(kFaces); ++i) {
    const TableFace& f = kFaces[i];
    ok = ui::registerFontFile(f.family, f.bold, f.italic, paths[i]) && ok;
  }
  for (const FaceAlias& a : kFaceAliases) ui::registerFontAlias(a.alias, a.family);
  return ok;
}
