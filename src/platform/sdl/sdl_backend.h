// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Cursor;

namespace platform {

class X11Display;
class X11Presenter;

// The real window: SDL2 for the window, input, timers and clipboard, presented through the
// window surface (no OpenGL); on X11, XRandR for the display size.
class SdlBackend : public Backend {
 public:
  // Starts SDL's video and timer subsystems. Returns nullptr when that fails (no display to
  // talk to), with a one-line reason in *error; nothing on the display has been touched then.
  static std::unique_ptr<SdlBackend> create(std::string* error = nullptr);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Size primaryScreenSize() override;
  Rect desktopRect() override;
  void setDisplayMode(int width, int height) override;

  bool createWindow(const std::string& caption, int clientWidth, int clientHeight) override;
  Size frameExtents() override;
  void setClientSize(int width, int height) override;
  Size clientSize() override;
  void showWindow(int left, int top) override;
  void hideWindow() override;
  // `argb` is premultiplied, as cairo keeps it; may come before the window is created.
  void setIcon(const std::uint32_t* argb, int width, int height, int stride) override;
  std::uint32_t* frameBuffer(int width, int height, int& stride) override;
  void present(const std::uint32_t* argb, int width, int height, int stride, const Rect* rects,
               int count) override;
  void setCursor(Cursor c) override;

  bool pollEvent(Event& e) override;
  bool waitEvent(Event& e) override;

  std::uint64_t ticksMs() override;
  void sleepMs(int ms) override;
  void startTimer(int id, int intervalMs) override;
  void stopTimer(int id) override;

  std::string clipboardText() override;
  void setClipboardText(const std::string& text) override;

  // The video driver SDL chose ("x11", "wayland", ...).
  std::string videoDriver() const;

 private:
  struct Borders {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Borders&) const = default;
  };
  struct Timer {
    int sdlId = 0;
    std::uintptr_t generation = 0;
  };

  SdlBackend();
  bool translate(const void* sdlEvent, Event& e);
  Borders borders();
  void place();
  void refitToFrame();
  void applyIcon();

  std::unique_ptr<X11Display> x11_;
  // Frames go through our own shared memory on X11 (see X11Presenter); elsewhere, or when that
  // cannot be had, through SDL's window surface.
  std::unique_ptr<X11Presenter> presenter_;
  bool presenterTried_ = false;
  std::uint32_t timerEventType_ = 0;
  SDL_Window* window_ = nullptr;
  bool shown_ = false;
  // What the form asked for: the outer size is the client it set plus the frame known then;
  // if the window manager reports a different frame later, the client is fitted so the outer
  // size stays (see refitToFrame).
  Size client_;
  Size outer_;
  Borders frameUsed_;
  Borders requestedFrame_;  // from _NET_REQUEST_FRAME_EXTENTS, before the window was shown
  int left_ = 0;
  int top_ = 0;
  std::vector<std::uint32_t> icon_;  // straight alpha
  Size iconSize_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* ibeam_ = nullptr;
  Cursor cursor_ = Cursor::Arrow;
  std::uintptr_t nextGeneration_ = 1;
  std::map<int, Timer> timers_;
};

}  // namespace platform
