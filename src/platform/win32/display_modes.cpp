// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/display_modes.h"

#include <cstdint>
#include <cstring>

// The display switch is this record, zero but for four fields; its size is part of the request.
static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA must be the 156-byte record");

namespace platform::win32 {

namespace {

class SystemDisplayModes final : public DisplayModeApi {
 public:
  Size toldSize() override { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }
  Size currentMode() override {
    DEVMODEA dm;
    std::memset(&dm, 0, sizeof dm);
    dm.dmSize = sizeof dm;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm)) return {};
    return {static_cast<int>(dm.dmPelsWidth), static_cast<int>(dm.dmPelsHeight)};
  }
  LONG change(DEVMODEA* mode, DWORD flags) override { return ChangeDisplaySettingsA(mode, flags); }
};

}  // namespace

std::unique_ptr<DisplayModeApi> systemDisplayModes() { return std::make_unique<SystemDisplayModes>(); }

bool DisplaySwitch::switchTo(int width, int height) {
  DEVMODEA dm;
  std::memset(&dm, 0, sizeof dm);
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  dm.dmPelsWidth = static_cast<std::uint16_t>(width);
  dm.dmPelsHeight = static_cast<std::uint16_t>(height);
  if (api_.change(&dm, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return false;
  to_ = {width, height};
  if (onSwitched) onSwitched();
  return true;
}

void DisplaySwitch::request(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const Size want{width, height};
  if (!switched_) {
    // Nothing to switch: the display is at that size already (or cannot tell).
    const Size mode = api_.currentMode();
    if (mode == want) return;
    const Size told = api_.toldSize();
    if (!switchTo(width, height)) return;  // no such mode: the display keeps its own
    switched_ = true;
    toldBefore_ = told;
    modeBefore_ = mode;
    return;
  }
  if (want == toldBefore_ || want == modeBefore_) {
    giveBack();
    return;
  }
  if (want != to_) switchTo(width, height);
}

bool DisplaySwitch::giveBack() {
  if (!switched_) return false;
  switched_ = false;
  api_.change(nullptr, 0);
  if (onGivenBack) onGivenBack();
  return true;
}

}  // namespace platform::win32
