// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the widget layer needs from the system it runs on. Two implementations: a real window
// (SDL2) and a headless one with a virtual clock and scripted input, used by every lab test.
namespace platform {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct Size {
  int w = 0;
  int h = 0;
};

enum class Key {
  None,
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
  Letter,  // A..Z, see Event::letter
  Other,
};

enum Mod : unsigned { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

enum class Cursor { Arrow, IBeam };

struct Event {
  enum class Type {
    None,
    MouseMove,
    MouseDown,
    MouseUp,
    MouseLeave,
    KeyDown,
    Text,     // typed text, UTF-8
    Close,    // the close box, Alt+F4 from the window manager, SIGINT/SIGTERM
    Timer,    // a one-shot timer came due
    Expose,   // the window must be presented again
    Invoke,   // a call queued by a test or the scripted runner, run as a message
  };
  Type type = Type::None;
  int x = 0;
  int y = 0;
  int button = 1;  // 1 left, 2 middle, 3 right
  int clicks = 1;  // 2 for the second press of a double click
  Key key = Key::None;
  char letter = 0;  // 'A'..'Z' for Key::Letter
  unsigned mods = 0;
  std::string text;
  int timerId = 0;
  std::function<void()> invoke;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Displays. The primary display's size, and the desktop spanning all displays.
  virtual Size primaryScreenSize() = 0;
  virtual Rect desktopRect() = 0;
  // Asks for a display size; the rest of the mode is the system's choice. Nothing is reported.
  virtual void setDisplayMode(int width, int height) = 0;

  // The window: created hidden with a client area of the given size.
  virtual bool createWindow(const std::string& caption, int clientWidth, int clientHeight) = 0;
  // Extra size of the frame and caption around the client area (0 x 0 without a frame).
  virtual Size frameExtents() = 0;
  virtual void setClientSize(int width, int height) = 0;
  virtual Size clientSize() = 0;
  // Shows the window with its outer top left corner at (left, top) of the desktop.
  virtual void showWindow(int left, int top) = 0;
  virtual void hideWindow() = 0;
  virtual void setIcon(const std::uint32_t* argb, int width, int height, int stride) = 0;
  // A client-sized buffer of 32-bit XRGB pixels that the window may compose into directly, so
  // that presenting copies nothing; null when frames are to be handed to present(). Valid until
  // the client size changes, and asked for again before each composition.
  virtual std::uint32_t* frameBuffer(int /*width*/, int /*height*/, int& /*stride*/) { return nullptr; }
  // Puts the given rectangles of a client-sized ARGB frame on the screen.
  virtual void present(const std::uint32_t* argb, int width, int height, int stride, const Rect* rects,
                       int count) = 0;
  virtual void setCursor(Cursor c) = 0;

  // Input. pollEvent never blocks; waitEvent blocks until an event comes and returns false only
  // when none ever will (a finished script).
  virtual bool pollEvent(Event& e) = 0;
  virtual bool waitEvent(Event& e) = 0;

  // Time. A one-shot timer posts a Timer event when it comes due; it is handled at the next pump.
  virtual std::uint64_t ticksMs() = 0;
  virtual void sleepMs(int ms) = 0;
  virtual void startTimer(int id, int intervalMs) = 0;
  virtual void stopTimer(int id) = 0;

  virtual std::string clipboardText() = 0;
  virtual void setClipboardText(const std::string& text) = 0;
};

}  // namespace platform
