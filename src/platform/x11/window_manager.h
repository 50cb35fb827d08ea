// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/x11/connection.h"

// What we tell the window manager about our window and ask of it, through the properties of
// ICCCM, EWMH and Motif. Nothing here waits for the window manager except frameExtents.
namespace platform::x11 {

struct Extents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The EWMH window manager running now (its check window), or 0 without one. A stale check window
// left by a window manager that has gone does not carry the property, and gives 0.
Window runningWindowManager(Display* d, const Atoms& a);

// Frame extents of a window that is not mapped yet, asked of the window manager with
// _NET_REQUEST_FRAME_EXTENTS and waited for until the monotonic time `untilMs` at most. nullopt
// at once without a window manager that says it answers the request.
std::optional<Extents> requestFrameExtents(Display* d, const Atoms& a, Window w, std::uint64_t untilMs);

// A dialog's frame: a caption with the close box only (no minimize, no maximize box, no window
// menu and so no icon in the caption), movable, not resizable. Off: the window manager's own.
void setDialogFrame(Display* d, const Atoms& a, Window w, bool on);

// The caption, UTF-8: _NET_WM_NAME, and WM_NAME as compound text (or Latin-1 where that holds
// it) for window managers and tools that read only that.
void setCaption(Display* d, const Atoms& a, Window w, const std::string& utf8);

// WM_NORMAL_HINTS: the place chosen by the program (the frame's corner goes there), and the size,
// fixed when `fixed`.
void setSizeHints(Display* d, Window w, Point outerCorner, Size client, bool fixed);

// WM_CLASS, WM_HINTS (takes the keyboard focus, starts in the normal state), WM_PROTOCOLS
// (close, ping), _NET_WM_PID, the window type and, when `topmost`, _NET_WM_STATE_ABOVE.
void setWindowRoles(Display* d, const Atoms& a, Window w, bool topmost);

// Why another lesson's window cannot be brought forward, for a line on stderr; empty when it can:
// it is shown (or minimized, for the window manager to bring back), and its process, when it runs
// on this host, is not stopped.
std::string whyNotForward(Display* d, const Atoms& a, Window w);

// The icon, as _NET_WM_ICON (see netWmIcon); an empty one removes it.
void setIconProperty(Display* d, const Atoms& a, Window w, const std::vector<unsigned long>& icon);

// Answers the window manager's ping; true when `e` was one.
bool answerPing(Display* d, const Atoms& a, Window root, const XClientMessageEvent& e);

// The work area of the current desktop from _NET_WORKAREA; nullopt without one.
std::optional<Rect> workArea(Display* d, const Atoms& a);

}  // namespace platform::x11
