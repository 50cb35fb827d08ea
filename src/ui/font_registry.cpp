// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/font_registry.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#if __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
#define INCLINE_FONTCONFIG 1
#endif

#include <map>
#include <mutex>
#include <tuple>

namespace ui {

namespace {

struct Key {
  std::string family;
  bool bold;
  bool italic;
  friend bool operator<(const Key& a, const Key& b) {
    return std::tie(a.family, a.bold, a.italic) < std::tie(b.family, b.bold, b.italic);
  }
};

// The faces live as long as the program: cairo may still hold glyphs of them at exit.
struct Registry {
  FT_Library library = nullptr;
  std::map<Key, cairo_font_face_t*> faces;
  std::map<std::string, std::string, std::less<>> aliases;

  // The faces live as long as the program: cairo may still hold glyphs of them at exit.
  ~Registry() = default;
};

Registry& registry() {
  static Registry r;
  return r;
}

FT_Library freeType() {
  Registry& r = registry();
  if (!r.library) {
    // A static cairo on Windows sets up its locks when the first pattern is made, and making a
    // face takes one of them: make a pattern first.
    cairo_pattern_destroy(cairo_pattern_create_rgb(0, 0, 0));
    if (FT_Init_FreeType(&r.library) != 0) r.library = nullptr;
  }
  return r.library;
}

bool registerFace(std::string family, bool bold, bool italic, FT_Face face) {
  Registry& r = registry();
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  static const cairo_user_data_key_t kFaceKey{};
  // The FreeType face goes when cairo lets go of the font face.
  if (cairo_font_face_set_user_data(cf, &kFaceKey, face, [](void* f) {
        FT_Done_Face(static_cast<FT_Face>(f));
      }) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cf);
    FT_Done_Face(face);
    return false;
  }
  auto [it, fresh] = r.faces.try_emplace(Key{std::move(family), bold, italic}, cf);
  if (!fresh) {
    cairo_font_face_destroy(it->second);
    it->second = cf;
  }
  return true;
}

}  // namespace

bool registerFont(std::string family, bool bold, bool italic, const unsigned char* data, std::size_t size) {
  FT_Library library = freeType();
  FT_Face face = nullptr;
  if (!library || FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) != 0) return false;
  return registerFace(std::move(family), bold, italic, face);
}

bool registerFontFile(std::string family, bool bold, bool italic, const std::string& path) {
  FT_Library library = freeType();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) return false;
  return registerFace(std::move(family), bold, italic, face);
}

void registerFontAlias(std::string alias, std::string family) {
  registry().aliases[std::move(alias)] = std::move(family);
}

cairo_font_face_t* registeredFontFace(std::string_view family, bool bold, bool italic) {
  const Registry& r = registry();
  if (r.faces.empty()) return nullptr;
  std::string name(family);
  if (auto a = r.aliases.find(name); a != r.aliases.end()) name = a->second;
  for (auto key : {Key{name, bold, italic}, Key{name, bold, false}, Key{name, false, false}})
    if (auto it = r.faces.find(key); it != r.faces.end()) return it->second;
  return nullptr;
}

bool anyFontRegistered() { return !registry().faces.empty(); }

void loadFontConfiguration() {
#ifdef INCLINE_FONTCONFIG
  static std::once_flag once;
  std::call_once(once, [] { FcInit(); });
#endif
}

}  // namespace ui
