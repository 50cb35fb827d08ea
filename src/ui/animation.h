// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "ui/geometry.h"
#include "ui/picture.h"

namespace ui {

// What becomes of a frame's area before the next frame is laid down.
enum class Disposal {
  Unspecified = 0,
  None = 1,               // the frame stays; the next one is laid over it
  RestoreBackground = 2,  // the area goes back to the ground (the transparent colour)
  RestorePrevious = 3,    // the area goes back to what it was before the frame
};

struct AnimationFrame {
  Picture image;
  int left = 0;
  int top = 0;
  int delayCs = 0;  // hundredths of a second
  Disposal disposal = Disposal::Unspecified;
};

// A frame animation in the manner of an animated GIF: a logical screen, an optional
// transparent colour that is its ground, and frames laid down one after another.
struct Animation {
  int width = 0;
  int height = 0;
  std::optional<Color> transparentColor;  // 0xRRGGBB
  std::vector<AnimationFrame> frames;

  static constexpr int kMinIntervalMs = 50;
  static constexpr int kMaxIntervalMs = 10000;

  int frameCount() const { return static_cast<int>(frames.size()); }
  bool empty() const { return frames.empty(); }

  // A stored delay as the time its frame stays on the screen.
  static int delayToIntervalMs(int delayCs);
  // How long frame `index` stays on the screen; none when the animation can't advance
  // (fewer than two frames) or the index is out of range.
  std::optional<int> intervalMs(int index) const;

  // The canvas as it stands when each frame is shown, for every frame: frames laid in order
  // from the first on a ground of the transparent colour, each frame's disposal applied before
  // the next. Ground pixels come out fully transparent, and the pictures carry the transparent
  // colour, so they can be shown either way (see Picture). Frame pixels of exactly the
  // transparent colour leave the canvas beneath them as it was.
  std::vector<Picture> composeFrames() const;
};

}  // namespace ui
