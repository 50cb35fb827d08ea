// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/accessibility.h"
#include "platform/geometry.h"

// What the widget layer needs from the system it runs on, and nothing more: displays, one
// window made once at its final size, a frame to compose into and present in rectangles,
// translated input, a monotonic clock with a wait that ends at a deadline, and the clipboard.
// Timers, focus and composition live above, once. Implementations: x11/, win32/, web/ (real
// windows) and headless/ (virtual clock, scripted input), used by every behaviour test.
namespace platform {

// Names no system header defines as macros (X.h has None and Expose, windows.h DELETE, ERROR,
// IGNORE, OPTIONAL, min and max), so the seam can be included before or after any of them.
enum class Key {
  NoKey,
  Tab,
  Enter,
  Escape,
  Space,
  Backspace,
  Delete,
  Insert,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  F4,
  Letter,  // A..Z, see Event::letter; with Alt also 0..9 (the digit row)
  Other,
};

enum Mod : unsigned { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

enum class Cursor { Arrow, IBeam };

// One input event, in client coordinates of the window's device pixels.
struct Event {
  enum class Type {
    NoEvent,
    MouseMove,
    MouseDown,
    MouseUp,
    MouseLeave,
    // A key went down. Letters are named by where the key is on a Latin layout (`letter`), so
    // Ctrl+C is one key under every layout; the back end never also sends text for a key
    // pressed with Ctrl or Alt.
    KeyDown,
    Text,          // typed printable text, UTF-8 (an input method's result included)
    Close,         // the close box, Alt+F4 from the window manager, a signal, the session's end
    PresentAgain,  // the window must be presented again (uncovered, or its pixels lost)
    // The density or the room the window is given changed while it is shown (a page zoomed, or
    // moved to another screen): the scale may be decided again (TForm::decideScaleAgain).
    Rescale,
    Invoke,  // a call queued by a test or the scripted runner, run as a message
  };
  Type type = Type::NoEvent;
  int x = 0;
  int y = 0;
  int button = 1;  // 1 left, 2 middle, 3 right
  int clicks = 1;  // 2 for the second press of a double click
  Key key = Key::NoKey;
  char letter = 0;  // 'A'..'Z' for Key::Letter ('0'..'9' with Alt)
  unsigned mods = 0;
  std::string text;
  std::function<void()> invoke;
};

// Where the window goes and how big it is, decided once before it is made.
struct WindowSpec {
  std::string caption;  // UTF-8
  Point position;       // the outer top left corner on the desktop
  Size client;          // device pixels
  bool topmost = true;
  // A fixed dialog frame: caption with the system menu and the close box only, not resizable.
  bool dialogFrame = true;
  // The frame is to be composed whole and kept, even where the system keeps the window's pixels
  // itself (a window shown at another scale than its layout's: see TForm::paintInvalid).
  bool wholeFrame = false;
};

// Pixels to compose what the window shows into: 32-bit XRGB (cairo's RGB24), `stride` bytes a
// row, `pixels` being the client's pixel at `origin`.
struct Frame {
  std::uint32_t* pixels = nullptr;
  int stride = 0;
  Size size;
  Point origin;
  explicit operator bool() const { return pixels != nullptr; }
  Rect rect() const { return {origin.x, origin.y, size.w, size.h}; }
};

enum class WaitResult {
  Event,     // an event was taken
  Deadline,  // the deadline came first
  Finished,  // no event will ever come (the script has ended)
};

inline constexpr std::uint64_t kNoDeadline = std::numeric_limits<std::uint64_t>::max();

class Backend {
 public:
  virtual ~Backend() = default;

  // --- Displays ---
  // The primary display's size, and the desktop spanning all displays, in device pixels.
  virtual Size primaryScreenSize() = 0;
  virtual Rect desktopRect() = 0;
  // The part of the desktop that windows may use (the desktop less panels); read at first show.
  virtual Rect workArea() { return desktopRect(); }
  // Device pixels per 96-dpi pixel the system asks programs to use (1 on an ordinary screen).
  virtual double displayScale() { return 1.0; }
  // Asks for a display size; the rest of the mode is the system's choice. Nothing is reported.
  virtual void setDisplayMode(int width, int height) = 0;
  // One lesson per display, asked before the window is built: true when this program is to run
  // it (a display that an earlier lesson left switched has then been given back); false when
  // another lesson runs there, whose window has been brought to the front, and this program ends
  // without switching or saving anything.
  virtual bool claimDisplay() { return true; }

  // --- The window ---
  // The frame and caption the system puts around a client area (0 x 0 without a frame); known
  // before the window is made, so its outer size can be planned.
  virtual Size frameExtents() = 0;
  // Makes the window at its final place and size and shows it. False when it cannot be made.
  virtual bool openWindow(const WindowSpec& request) = 0;
  virtual void hideWindow() = 0;
  // `argb` is premultiplied, as cairo keeps it; may come before the window is made.
  virtual void setIcon(const std::uint32_t* argb, int width, int height, int stride) = 0;
  virtual void setCursor(Cursor c) = 0;
  // The client area is now this many device pixels (a new scale decided while it is shown);
  // only a back end that sends Rescale is asked.
  virtual void resizeClient(Size) {}

  // --- Frames ---
  // Pixels to compose `area` of the client into (a null frame before the window exists): where
  // the window's pixels are kept in memory, the whole client, what was composed staying there
  // between frames; where the system keeps them itself, a part: a piece of a buffer for the top
  // rows of `area`, as many as it holds, across its whole width. The parts handed out since the
  // last present stay valid until the next; where the buffer holds no more beside them, a null
  // frame says they are to be presented first.
  virtual Frame acquireFrame(const Rect& area) = 0;
  // Puts these rectangles on the screen, each from the frame, or the last part handed out since
  // the last present that holds it whole.
  virtual void presentFrame(const Rect* rects, int count) = 0;
  // Returns once what was presented is on the screen, where the system shows it only while the
  // program has given it back control (a web page: the browser paints between our calls). For
  // the first frame, before the work that follows it.
  virtual void waitUntilShown() {}

  // --- Events and time ---
  // Takes the next event, waiting for one until the monotonic time `deadlineMs` at most; a
  // deadline already passed only looks.
  virtual WaitResult waitEvent(Event& e, std::uint64_t deadlineMs) = 0;
  // Milliseconds of a monotonic clock.
  virtual std::uint64_t ticksMs() = 0;
  // Sleeps without handling any event.
  virtual void sleepMs(int ms) = 0;

  // --- Clipboard ---
  // Text on the clipboard, at most `maxBytes` of it (cut at a character's edge); a large
  // selection is not read past that.
  virtual std::string clipboardText(std::size_t maxBytes) = 0;
  virtual void setClipboardText(const std::string& text) = 0;

  // --- Accessibility ---
  // Called once the first frame is on the screen: where an assistive technology is running,
  // carries `tree` to the system's interface (read on this thread, from the waits for events)
  // and returns where its changes are to be told; nullptr, having loaded nothing, otherwise.
  virtual AccessibleEvents* startAccessibility(AccessibleTree& tree) {
    (void)tree;
    return nullptr;
  }

  // Conveniences on top of waitEvent.
  bool pollEvent(Event& e) { return waitEvent(e, 0) == WaitResult::Event; }
  bool waitEvent(Event& e) { return waitEvent(e, kNoDeadline) == WaitResult::Event; }
  std::string clipboardText() { return clipboardText(std::numeric_limits<std::size_t>::max()); }
};

}  // namespace platform
