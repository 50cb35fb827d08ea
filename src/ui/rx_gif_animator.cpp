// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rx_gif_animator.h"

#include "ui/application.h"
#include "ui/form.h"
#include "ui/painter.h"

namespace ui {

TRxGIFAnimator::TRxGIFAnimator(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {}

TRxGIFAnimator::~TRxGIFAnimator() {
  disarm();
  if (app_) app_->destroyTimer(timerId_);
}

void TRxGIFAnimator::SetImage(Animation a) {
  image_ = std::move(a);
  canvases_ = image_.composeFrames();
  frame_ = 0;
  warmCaches();
  fitToImage();
  Invalidate();
  // The clock goes on with the new first frame's interval, or stops if it can't advance.
  if (animate_) {
    disarm();
    arm();
  }
}

const Picture& TRxGIFAnimator::currentCanvas() const {
  static const Picture none;
  if (frame_ < 0 || frame_ >= static_cast<int>(canvases_.size())) return none;
  return canvases_[static_cast<std::size_t>(frame_)];
}

void TRxGIFAnimator::SetAnimate(bool on) {
  if (on == animate_) return;
  animate_ = on;
  if (on) {
    arm();
    if (OnStart) OnStart(this);
  } else {
    disarm();
    Invalidate();
    if (OnStop) OnStop(this);
  }
}

void TRxGIFAnimator::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  warmCaches();
  Invalidate();
}

void TRxGIFAnimator::SetCenter(bool v) {
  if (v == center_) return;
  center_ = v;
  Invalidate();
}

void TRxGIFAnimator::SetStretch(bool v) {
  if (v == stretch_) return;
  stretch_ = v;
  Invalidate();
}

void TRxGIFAnimator::SetAutoSize(bool v) {
  autoSize_ = v;
  fitToImage();
}

void TRxGIFAnimator::SetFrameIndex(int index) {
  if (index < 0 || index >= FrameCount() || index == frame_) return;
  frame_ = index;
  Invalidate();
}

void TRxGIFAnimator::fitToImage() {
  if (autoSize_ && image_.width > 0 && image_.height > 0)
    SetBounds(Left(), Top(), image_.width, image_.height);
}

// The shown surfaces are built on first use and kept; building them now keeps that work
// out of the ticks.
void TRxGIFAnimator::warmCaches() {
  for (const Picture& c : canvases_) c.surfaceFor(shownAs());
}

void TRxGIFAnimator::arm() {
  if (armed_ || asleep_ || !animate_) return;
  const std::optional<int> interval = currentIntervalMs();
  if (!interval) return;
  // Nothing to show while it cannot be seen: the clock sleeps until the control is in view
  // again and then goes on from the frame where it stopped.
  TForm* f = form();
  if (!f) return;  // nowhere to be seen
  if (visibleClientRect().empty()) {
    asleep_ = true;
    f->sleepUntilSeen(this);
    return;
  }
  TApplication* app = f->application();
  if (!app) return;
  if (app_ != app) {
    if (app_) app_->destroyTimer(timerId_);
    app_ = app;
    // Only `this` is captured: the application copies the handler for every tick.
    timerId_ = app_->createTimer([this] { tick(); });
  }
  armed_ = true;
  app_->startTimer(timerId_, *interval);
}

void TRxGIFAnimator::disarm() {
  asleep_ = false;
  if (!armed_) return;
  armed_ = false;
  if (app_) app_->stopTimer(timerId_);
}

void TRxGIFAnimator::seenAgain() {
  if (!asleep_) return;
  asleep_ = false;
  arm();
}

void TRxGIFAnimator::tick() {
  if (!armed_) return;  // stopped after the tick came due
  armed_ = false;
  if (!animate_) return;
  if (!visibleClientRect().empty() && FrameCount() >= 2) {
    frame_ = (frame_ + 1) % FrameCount();
    // Nothing but the frame changes: what is composed for it is kept for the next round.
    if (TForm* f = form()) f->invalidateAnimationFrame(this, frame_);
    if (OnFrameChanged) OnFrameChanged(this);
    if (!loop_ && frame_ == 0) {
      SetAnimate(false);
      return;
    }
  }
  // Armed again only now, with the current frame's interval, counted from this tick.
  arm();
}

void TRxGIFAnimator::paint(Painter& p) {
  const Picture& c = currentCanvas();
  if (c.isNull()) return;
  const Transparency shown = shownAs();
  if (stretch_)
    p.drawPictureScaled(c, {0, 0, Width(), Height()}, shown);
  else if (center_)
    p.drawPicture(c, (Width() - c.width()) / 2, (Height() - c.height()) / 2, shown);
  else
    p.drawPicture(c, 0, 0, shown);
}

}  // namespace ui
