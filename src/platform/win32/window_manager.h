// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/win32/windows_api.h"

// What the lesson's window is to the system's window manager: its class, its frame and place,
// its system menu, whether it stays on top, its coming back on a second start; and the desktop
// it lies on, its work area and density.
namespace platform::win32 {

// The class of the lesson's windows; a second start finds the running lesson's by it.
inline constexpr wchar_t kWindowClass[] = L"InclineLabWindow";

// With the window procedure, double clicks, a DC of the window's own and the program's icon
// (MAINICON among its resources). False with the reason in *error when it cannot be registered.
bool registerWindowClass(HINSTANCE instance, WNDPROC procedure, HCURSOR cursor, std::string* error);
void unregisterWindowClass(HINSTANCE instance);

// What a dialog's frame adds to the client's size.
Size dialogFrameExtents();

// The window `request` asks for, with a client of `client`, not shown yet: a fixed dialog frame
// or none, topmost or not. `param` reaches the window procedure with WM_NCCREATE. nullptr when
// it cannot be made.
HWND createWindow(HINSTANCE instance, const WindowSpec& request, Size client, void* param);

// Shows the window made, in front, with only Move and Close left in its system menu.
void showWindow(HWND w);

// Topmost while the lesson is the active window; under the window the user went to otherwise
// (`other`, when the system says), so that a dialog of the system's (a crash report, an
// installer's question) is not hidden behind it.
void keepTopmostWhileActive(HWND w, bool active, HWND other);

// A second start's request: the lesson comes back from wherever it was, and to the front.
void bringBack(HWND w);

// The primary display's work area; `fallback` when the system does not say.
Rect workArea(const Rect& fallback);

// Device pixels per 96-dpi pixel the program draws at.
double displayScale();

}  // namespace platform::win32
