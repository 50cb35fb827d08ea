// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace ui {

// 0xRRGGBB.
using Color = std::uint32_t;

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x800000 is red 128 alone.
constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clGreen = 0x008000;
constexpr Color clRed = 0xFF0000;
constexpr Color clMaroon = 0x800000;
constexpr Color clGray = 0x808080;
// System colours of our scheme (the classic desktop scheme).
constexpr Color clWindowFrame = 0x000000;
constexpr Color clWindowText = 0x000000;
constexpr Color clMenuText = 0x000000;
constexpr Color clGrayText = 0x808080;
constexpr Color clBtnFace = 0xF0F0F0;

// The mask keeps each result within 0 to 255 and drops bits above 23: clGreen, 0x008000, gives 0,
// 128 and 0.
constexpr int redOf(Color c) { return (c >> 16) & 0xFF; }
constexpr int greenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(Color c) { return c & 0xFF; }

using platform::Point;
using platform::Rect;
using platform::Size;

}  // namespace ui
