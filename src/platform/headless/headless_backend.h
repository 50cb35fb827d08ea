// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// A back end without a screen: a virtual clock that sleeping advances at once, input from a
// script of events each due at a virtual time, and the presented frame kept as pixels.
class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  // --- What a test sets up ---
  void setPrimaryScreenSize(Size s) { primary_ = s; }
  void setDesktopRect(Rect r) { desktop_ = r; }
  void setFrameExtents(Size s) { frame_ = s; }
  // Whether the display takes the sizes asked for (on success the primary display and the
  // desktop take that size).
  void setAcceptsDisplayModes(bool on) { acceptsModes_ = on; }
  // Queues an event due at virtual time `atMs` (events due at the same time keep their order).
  void post(std::uint64_t atMs, Event e);
  void postNow(Event e) { post(now_, std::move(e)); }
  // Called on every sleep, before the clock moves (tests look at the frame a pause shows here).
  std::function<void(int ms)> onSleep;

  // --- What a test reads back ---
  const std::vector<Size>& displayModeRequests() const { return modeRequests_; }
  bool windowShown() const { return shown_; }
  int windowLeft() const { return left_; }
  int windowTop() const { return top_; }
  int presentCount() const { return presents_; }
  std::string caption() const { return caption_; }
  Cursor cursor() const { return cursor_; }
  bool hasIcon() const { return iconW_ > 0; }
  // The last presented frame, 0xAARRGGBB (opaque), client-sized.
  std::uint32_t framePixel(int x, int y) const;
  int frameWidth() const { return client_.w; }
  int frameHeight() const { return client_.h; }
  const std::vector<std::uint32_t>& frame() const { return pixels_; }
  bool writeFramePng(const std::string& path) const;
  std::size_t pendingScriptEvents() const { return script_.size(); }
  bool timerRunning(int id) const { return timers_.count(id) != 0; }

  // --- Backend ---
  Size primaryScreenSize() override { return primary_; }
  Rect desktopRect() override { return desktop_; }
  void setDisplayMode(int width, int height) override;
  bool createWindow(const std::string& caption, int clientWidth, int clientHeight) override;
  Size frameExtents() override { return frame_; }
  void setClientSize(int width, int height) override;
  Size clientSize() override { return client_; }
  void showWindow(int left, int top) override;
  void hideWindow() override { shown_ = false; }
  void setIcon(const std::uint32_t*, int width, int height, int) override {
    iconW_ = width;
    iconH_ = height;
  }
  void present(const std::uint32_t* argb, int width, int height, int stride, const Rect* rects,
               int count) override;
  void setCursor(Cursor c) override { cursor_ = c; }
  bool pollEvent(Event& e) override;
  bool waitEvent(Event& e) override;
  std::uint64_t ticksMs() override { return now_; }
  void sleepMs(int ms) override;
  void startTimer(int id, int intervalMs) override;
  void stopTimer(int id) override { timers_.erase(id); }
  std::string clipboardText() override { return clipboard_; }
  void setClipboardText(const std::string& text) override { clipboard_ = text; }

 private:
  struct Scripted {
    std::uint64_t at;
    std::uint64_t seq;
    Event event;
  };

  std::uint64_t now_ = 0;
  std::uint64_t seq_ = 0;
  std::vector<Scripted> script_;          // sorted by (at, seq)
  std::map<int, std::uint64_t> timers_;   // id -> due time
  Size primary_{1920, 1080};
  Rect desktop_{0, 0, 1920, 1080};
  Size frame_{16, 38};
  bool acceptsModes_ = true;
  std::vector<Size> modeRequests_;
  std::string caption_;
  Size client_;
  bool created_ = false;
  bool shown_ = false;
  int left_ = 0;
  int top_ = 0;
  int presents_ = 0;
  int iconW_ = 0;
  int iconH_ = 0;
  Cursor cursor_ = Cursor::Arrow;
  std::string clipboard_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
