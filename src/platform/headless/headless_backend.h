// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// A back end without a screen: a virtual clock that sleeping and waiting advance at once, input
// from a script of events each due at a virtual time, and the presented frame kept as pixels
// apart from the one composed into, as a screen is.
class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  // --- What a test sets up ---
  void setPrimaryScreenSize(Size s) { primary_ = s; }
  void setDesktopRect(Rect r) { desktop_ = r; }
  void setFrameExtents(Size s) { frame_ = s; }
  void setWorkArea(Rect r) { workArea_ = r; }
  void setDisplayScale(double s) { scale_ = s; }
  // Whether the window can be made.
  void setCanOpenWindow(bool on) { canOpen_ = on; }
  // Whether the display takes the sizes asked for (on success the primary display and the
  // desktop take that size).
  void setAcceptsDisplayModes(bool on) { acceptsModes_ = on; }
  // Whether another lesson runs on the display already (claimDisplay says false then).
  void setOtherLessonRunning(bool on) { otherLesson_ = on; }
  // Queues an event due at virtual time `atMs` (events due at the same time keep their order).
  void post(std::uint64_t atMs, Event e);
  void postNow(Event e) { post(now_, std::move(e)); }
  // Queues an event ahead of every other one due, as a real back end queues the events of an act
  // that happens now: input made by a queued call (a test's click, the scripted runner's) takes
  // that call's place among the events due at the same time.
  void postNext(Event e) { next_.push_back(std::move(e)); }
  // Whether events queued by postNext are still to be taken.
  bool nextPending() const { return !next_.empty(); }
  // Whether an assistive technology runs: startAccessibility then records what the tree's owner
  // tells (accessibilityLog()). One can also start later, once the tree has been offered.
  void setAssistiveTechnology(bool on) { assistive_ = on; }
  void startAssistiveTechnologyNow() {
    assistive_ = true;
    if (tree_) tree_->bridgeStarted(&recorder_);
  }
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
  const std::vector<std::uint32_t>& frame() const { return screen_; }
  // How many windows were made (the window is made once).
  int windowsOpened() const { return opened_; }
  // The largest number of bytes a clipboard read asked for last.
  std::size_t lastClipboardLimit() const { return clipLimit_; }
  bool writeFramePng(const std::string& path) const;
  std::size_t pendingScriptEvents() const { return script_.size() + next_.size(); }
  // The tree offered to startAccessibility (null before).
  AccessibleTree* accessibleTree() const { return tree_; }
  // What the tree's owner told: "announce TEXT", "focus NODE", "states NODE", "text NODE",
  // "name NODE", in order.
  const std::vector<std::string>& accessibilityLog() const { return recorder_.log; }

  // --- Backend ---
  Size primaryScreenSize() override { return primary_; }
  Rect desktopRect() override { return desktop_; }
  Rect workArea() override { return workArea_ ? *workArea_ : desktop_; }
  double displayScale() override { return scale_; }
  void setDisplayMode(int width, int height) override;
  bool claimDisplay() override { return !otherLesson_; }
  Size frameExtents() override { return frame_; }
  bool openWindow(const WindowSpec& request) override;
  void hideWindow() override { shown_ = false; }
  void setIcon(const std::uint32_t*, int width, int height, int) override {
    iconW_ = width;
    iconH_ = height;
  }
  void setCursor(Cursor c) override { cursor_ = c; }
  void resizeClient(Size s) override;
  Frame acquireFrame(const Rect& area) override;
  void presentFrame(const Rect* rects, int count) override;
  using Backend::waitEvent;
  WaitResult waitEvent(Event& e, std::uint64_t deadlineMs) override;
  std::uint64_t ticksMs() override { return now_; }
  void sleepMs(int ms) override;
  using Backend::clipboardText;
  std::string clipboardText(std::size_t maxBytes) override;
  void setClipboardText(const std::string& text) override { clipboard_ = text; }

  AccessibleEvents* startAccessibility(AccessibleTree& tree) override;

 private:
  struct Recorder final : AccessibleEvents {
    std::vector<std::string> log;
    void changed(AccessibleTree::Node n, Change what) override;
    void focused(AccessibleTree::Node n) override { log.push_back("focus " + std::to_string(n)); }
    void announce(const std::string& text) override { log.push_back("announce " + text); }
  };
  struct Scripted {
    std::uint64_t at;
    std::uint64_t seq;
    Event event;
  };

  std::uint64_t now_ = 0;
  std::uint64_t seq_ = 0;
  std::deque<Scripted> script_;  // sorted by (at, seq)
  std::deque<Event> next_;       // due now, before anything in script_
  Size primary_{1920, 1080};
  Rect desktop_{0, 0, 1920, 1080};
  Size frame_{16, 38};
  std::optional<Rect> workArea_;
  double scale_ = 1.0;
  bool acceptsModes_ = true;
  bool otherLesson_ = false;
  bool canOpen_ = true;
  int opened_ = 0;
  std::size_t clipLimit_ = 0;
  std::vector<Size> modeRequests_;
  std::string caption_;
  Size client_;
  bool shown_ = false;
  int left_ = 0;
  int top_ = 0;
  int presents_ = 0;
  int iconW_ = 0;
  int iconH_ = 0;
  Cursor cursor_ = Cursor::Arrow;
  std::string clipboard_;
  std::vector<std::uint32_t> compose_;  // what the form composes into
  std::vector<std::uint32_t> screen_;   // what was presented, opaque 0xAARRGGBB
  bool assistive_ = false;
  AccessibleTree* tree_ = nullptr;
  Recorder recorder_;
};

}  // namespace platform
