// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

typedef struct _cairo_font_face cairo_font_face_t;

namespace ui {

// Faces read from font files the program carries with it, for systems whose own fonts are not
// those the layout was drawn with. Where none is registered for a family, the system's font
// configuration finds one by name. Register everything before the first drawing; lookups may
// then come from any thread.
//
// `data` must outlive the program (a font compiled into it, or a file it has read and keeps).
// False when FreeType cannot read the face.
bool registerFont(std::string family, bool bold, bool italic, const unsigned char* data, std::size_t size);
// The same from a font file, read as it is needed.
bool registerFontFile(std::string family, bool bold, bool italic, const std::string& path);
// Another name that means a registered family ("Arial" for "Liberation Sans").
void registerFontAlias(std::string alias, std::string family);
// The registered face for a family and style (an alias resolved; a style not registered falls
// back to the family's regular face), or null.
cairo_font_face_t* registeredFontFace(std::string_view family, bool bold, bool italic);
bool anyFontRegistered();

// Reads the system's font configuration, where there is one, the first time any thread asks;
// a thread that asks meanwhile waits for it. Threads that meet text at the same time otherwise
// each read it all (some milliseconds of parsing each) and keep one.
void loadFontConfiguration();

}  // namespace ui
