// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "ui/animation.h"
#include "ui/control.h"

namespace ui {

class TApplication;

// Plays an animation on its parent's surface. The frame clock is a one-shot timer of the
// application: its tick is handled on the window's thread at the next pump, and the clock is
// armed again only once the tick has been carried out, so ticks never pile up and a frame
// stays at least its interval. While the control cannot be seen (hidden, or on a page of width
// 0) the clock sleeps, and nothing wakes the thread for it.
class TRxGIFAnimator : public TControl {
 public:
  TRxGIFAnimator(TWinControl* parent, std::string name);
  ~TRxGIFAnimator() override;
  const char* ClassName() const override { return "TRxGIFAnimator"; }

  const Animation& Image() const { return image_; }
  // Loads an animation: the frames are composed once here, the current frame becomes 0.
  void SetImage(Animation a);
  int FrameCount() const { return image_.frameCount(); }

  bool Animate() const { return animate_; }
  void SetAnimate(bool on);
  bool Loop() const { return loop_; }
  void SetLoop(bool v) { loop_ = v; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  // Frames are always drawn on the window's thread; the setting is kept for whoever asks.
  bool AsyncDrawing() const { return false; }
  void SetAsyncDrawing(bool) {}

  int FrameIndex() const { return frame_; }
  void SetFrameIndex(int index);
  // How long the current frame stays; none when the animation can't advance.
  std::optional<int> currentIntervalMs() const { return image_.intervalMs(frame_); }
  // The composed canvas of the current frame (a null picture without frames).
  const Picture& currentCanvas() const;
  // Whether a tick is due: the clock is armed.
  bool clockArmed() const { return armed_; }
  // Whether the clock sleeps until the control can be seen again.
  bool clockAsleep() const { return asleep_; }
  // Whether the canvas is drawn leaving its ground unpainted.
  bool drawsTransparent() const { return transparent_ && image_.transparentColor.has_value(); }
  Transparency shownAs() const { return drawsTransparent() ? Transparency::Keyed : Transparency::Opaque; }

  TNotifyEvent OnFrameChanged;
  TNotifyEvent OnStart;
  TNotifyEvent OnStop;

  void paint(Painter& p) override;
  void seenAgain() override;

 private:
  void tick();
  void arm();
  void disarm();
  void fitToImage();
  void warmCaches();

  Animation image_;
  std::vector<Picture> canvases_;  // composed once per animation, one per frame
  int frame_ = 0;
  bool animate_ = false;
  bool loop_ = true;
  bool transparent_ = true;
  bool center_ = false;
  bool stretch_ = false;
  bool autoSize_ = true;

  TApplication* app_ = nullptr;  // owner of timerId_
  int timerId_ = 0;
  bool armed_ = false;
  bool asleep_ = false;
};

}  // namespace ui
