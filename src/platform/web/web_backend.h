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
//
// For assistive technologies the page keeps a mirror of the accessibility tree in its DOM, over
// the canvas: ARIA roles and names, real buttons, the text field as the focused cell, a live
// region. A page cannot tell whether a screen reader runs, so the mirror is always made, once
// the first frame is shown, and brought up to date once a frame, for the nodes told changed.
class WebBackend : public Backend, private AccessibleEvents {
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
  AccessibleEvents* startAccessibility(AccessibleTree& tree) override;

 private:
  static constexpr Size kFrame{16, 38};
  static constexpr double kAsLargeAsFits = 64.0;
  bool takeEvent(Event& e);
  // --- AccessibleEvents: changes are gathered and carried to the mirror by flushMirror ---
  void changed(AccessibleTree::Node n, Change what) override;
  void focused(AccessibleTree::Node n) override;
  void announce(const std::string& text) override;
  void mirrorNode(AccessibleTree::Node n, AccessibleTree::Node parent);
  void markAllStale();
  void flushMirror();

  Size client_;
  std::vector<std::uint32_t> pixels_;  // composed into, 0x00RRGGBB
  std::vector<std::uint32_t> rgba_;    // the presented rectangles, as the canvas takes them
  std::vector<int> rects_;
  Cursor cursor_ = Cursor::Arrow;
  double due_ = 0;          // when the pause under way is to end
  double lastWake_ = -1e9;  // when the last pause ended
  AccessibleTree* tree_ = nullptr;
  std::vector<AccessibleTree::Node> parents_;  // of each node, as the mirror was built
  std::vector<char> stale_;                    // nodes whose mirror is behind
  std::vector<AccessibleTree::Node> staleList_;
};

}  // namespace platform
