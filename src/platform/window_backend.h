// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/backend.h"

// The seam as a back end on the system's own window (X11, Win32) takes it on: every function of
// backend.h but resizeClient and waitUntilShown, which only the page's size and visibility need.
// Written once here, in the public part of such a back end's class; backend.h says what each
// function does, the back end's files how.
// clang-format off
#define INCLINE_SYSTEM_WINDOW_BACKEND                                                  \
  bool claimDisplay() override;                                                        \
  Size primaryScreenSize() override;                                                   \
  Rect desktopRect() override;                                                         \
  Rect workArea() override;                                                            \
  double displayScale() override;                                                      \
  void setDisplayMode(int width, int height) override;                                 \
  Size frameExtents() override;                                                        \
  bool openWindow(const WindowSpec& request) override;                                 \
  void hideWindow() override;                                                          \
  void setIcon(const std::uint32_t* argb, int width, int height, int stride) override; \
  void setCursor(Cursor c) override;                                                   \
  Frame acquireFrame(const Rect& area) override;                                       \
  void presentFrame(const Rect* rects, int count) override;                            \
  WaitResult waitEvent(Event& e, std::uint64_t deadlineMs) override;                   \
  std::uint64_t ticksMs() override;                                                    \
  void sleepMs(int ms) override;                                                       \
  std::string clipboardText(std::size_t maxBytes) override;                            \
  void setClipboardText(const std::string& text) override;                             \
  AccessibleEvents* startAccessibility(AccessibleTree& tree) override;                 \
  using Backend::clipboardText;                                                        \
  using Backend::waitEvent
// clang-format on
