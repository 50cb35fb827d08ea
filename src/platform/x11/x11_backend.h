// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// The real window on an X server, on Xlib with XRandR for the display mode and MIT-SHM for the
// frame: one connection, one window made once, one frame. SIGINT and SIGTERM arrive as close
// requests while it exists.
class X11Backend final : public Backend {
 public:
  // Connects to $DISPLAY. nullptr when there is no X server to talk to, with a one-line reason
  // in *error; nothing on the display has been touched then.
  static std::unique_ptr<X11Backend> create(std::string* error = nullptr);
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  Size primaryScreenSize() override;
  Rect desktopRect() override;
  Rect workArea() override;
  double displayScale() override;
  void setDisplayMode(int width, int height) override;

  Size frameExtents() override;
  bool openWindow(const WindowSpec& spec) override;
  void hideWindow() override;
  void setIcon(const std::uint32_t* argb, int width, int height, int stride) override;
  void setCursor(Cursor c) override;

  Frame acquireFrame() override;
  void presentFrame(const Rect* rects, int count) override;

  WaitResult waitEvent(Event& e, std::uint64_t deadlineMs) override;
  std::uint64_t ticksMs() override;
  void sleepMs(int ms) override;

  std::string clipboardText(std::size_t maxBytes) override;
  void setClipboardText(const std::string& text) override;

  using Backend::clipboardText;
  using Backend::waitEvent;

 private:
  struct Impl;
  explicit X11Backend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
