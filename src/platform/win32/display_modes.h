// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "platform/geometry.h"
#include "platform/win32/windows_api.h"

// The display switch of the lesson. A switch made with CDS_FULLSCREEN is temporary: Windows gives
// the user's mode back itself when the program ends, however it ends, and moves no icon or window
// to fit the lesson's size. Going back is ChangeDisplaySettingsA(NULL, 0), the mode kept in the
// registry, whatever size the program was told at start (a program the system scales is told
// 1280 x 720 of a 1920 x 1080 screen at 150 %).
namespace platform::win32 {

// The system calls of the switch, so that a test can stand in for a display of its own.
class DisplayModeApi {
 public:
  virtual ~DisplayModeApi() = default;
  // The primary display's size as this program is told it (GetSystemMetrics).
  virtual Size toldSize() = 0;
  // The mode the display is in, in device pixels (EnumDisplaySettings); empty when unknown.
  virtual Size currentMode() = 0;
  // ChangeDisplaySettingsA.
  virtual LONG change(DEVMODEA* mode, DWORD flags) = 0;
};

// The system's own.
std::unique_ptr<DisplayModeApi> systemDisplayModes();

class DisplaySwitch {
 public:
  explicit DisplaySwitch(DisplayModeApi& api) : api_(api) {}
  // Backend::setDisplayMode. The first size that differs from the display's switches with
  // CDS_FULLSCREEN; once switched, a request for the size the display had before, as the
  // program was told it or in device pixels, gives the user's mode back.
  void request(int width, int height);
  // Gives the user's mode back if the display is switched; true when it was.
  bool giveBack();
  bool switched() const { return switched_; }
  // Called after each switch made and after the mode is given back.
  std::function<void()> onSwitched, onGivenBack;

 private:
  bool switchTo(int width, int height);

  DisplayModeApi& api_;
  bool switched_ = false;
  Size to_;
  Size toldBefore_;
  Size modeBefore_;
};

}  // namespace platform::win32
