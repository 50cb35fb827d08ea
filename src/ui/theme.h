// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ui/font.h"
#include "ui/geometry.h"

namespace ui {

class Painter;

// The program's one visual style: flat light faces, rounded corners, a hover highlight, a
// pressed look and a focus rectangle. Every control draws its chrome through here.
namespace theme {

constexpr Color kFace = 0xF4F4F4;
constexpr Color kFaceHover = 0xE3EEF9;
constexpr Color kFacePressed = 0xC9DEF2;
constexpr Color kBorder = 0xA9A9A9;
constexpr Color kBorderHover = 0x3C7FC4;
constexpr Color kDisabledText = 0xA0A0A0;
constexpr Color kGroupFrame = 0xC8CDD2;
constexpr Color kEditBorder = 0x7A7A7A;
constexpr Color kEditBorderFocus = 0x3C7FC4;
constexpr Color kSelection = 0x3399FF;
constexpr Color kSelectionText = 0xFFFFFF;

struct ButtonLook {
  bool enabled = true;
  bool hover = false;
  bool pressed = false;
  bool focused = false;
};

void paintButton(Painter& p, Size size, const ButtonLook& look, const std::string& caption,
                 const TFont& font);
void paintGroupBox(Painter& p, Size size, const std::string& caption, const TFont& font, Color background);
void paintEditFrame(Painter& p, Size size, bool ctl3d, bool focused, Color background);
// A caption centred in a rectangle, on one line.
void drawCenteredText(Painter& p, const Rect& r, const std::string& text, const TFont& font, Color color);

}  // namespace theme
}  // namespace ui
