// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// The page in a browser: a canvas of the client area's device pixels, as large as the room the
// page gives it (the browser's window at the device's pixel ratio), fed with putImageData of
// the presented rectangles; input from the canvas
// and from a hidden text field that takes typed text (an input method's included) and pastes.
// Waiting yields to the browser until the next input or the deadline (Asyncify), so nothing
// runs and no frame is asked for while nothing changes; while the page is hidden, until input
// or until it is shown again (a paced step's sleep is not a wait and goes on by the clock).
//
// A browser has no display modes and no window stacking: setDisplayMode and topmost do nothing.
// The window's frame is a virtual one of a Windows dialog's size, so the outer size the form
// asks for leaves the client area it was laid out for. Hiding the window ends the lesson: the
// page shows a screen of its own that offers to start again.
class WebBackend : public Backend {
 public:
  WebBackend();

  // Answers the page's question `query(text)` with `answer(text)`; tests of the page read the
  // program's state through it.
  void setQueryHandler(std::function<std::string(const std::string&)> answer);

  Size primaryScreenSize() override;
  Rect desktopRect() override;
  // The room the page gives the lesson, in device pixels; the lesson is shown as large as it
  // fits there, whatever the density, so the scale is decided by the room alone.
  Rect workArea() override;
  double displayScale() override { return kAsLargeAsFits; }
  void setDisplayMode(int, int) override {}
  Size frameExtents() override { return kFrame; }
  bool openWindow(const WindowSpec& request) override;
  void hideWindow() override;
  void setIcon(const std::uint32_t* argb, int width, int height, int stride) override;
  void setCursor(Cursor c) override;
  void resizeClient(Size device) override;
  Frame acquireFrame(const Rect& area) override;
  void presentFrame(const Rect* rects, int count) override;
  void waitUntilShown() override;
  using Backend::waitEvent;
  WaitResult waitEvent(Event& e, std::uint64_t deadlineMs) override;
  std::uint64_t ticksMs() override;
  // Paced by the clock: a pause that follows another goes on with its schedule, so steps keep
  // their time where the browser runs a hidden tab's timers late.
  void sleepMs(int ms) override;
  using Backend::clipboardText;
  std::string clipboardText(std::size_t maxBytes) override;
  void setClipboardText(const std::string& text) override;

 private:
  static constexpr Size kFrame{16, 38};
  static constexpr double kAsLargeAsFits = 64.0;
  bool takeEvent(Event& e);

  Size client_;
  std::vector<std::uint32_t> pixels_;  // composed into, 0x00RRGGBB
  std::vector<std::uint32_t> rgba_;    // the presented rectangles, as the canvas takes them
  std::vector<int> rects_;
  Cursor cursor_ = Cursor::Arrow;
  double due_ = 0;          // when the pause under way is to end
  double lastWake_ = -1e9;  // when the last pause ended
};

}  // namespace platform
