// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/accessibility.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

// The lesson's window as Microsoft Active Accessibility clients (screen readers) see it: an
// IAccessible of our own over the tree, handed out through WM_GETOBJECT. Made at a client's
// first question only, so that without one nothing of COM is loaded.
class MsaaBridge {
 public:
  virtual ~MsaaBridge() = default;
  // WM_GETOBJECT's answer; 0 for an object that is not ours (the window's frame, say).
  virtual LRESULT getObject(WPARAM wp, LPARAM lp) = 0;
  virtual AccessibleEvents* events() = 0;
  // Whether a client has pressed or focused something since the last asking: the press is a
  // timer of the program's, which the wait for events must look at anew.
  virtual bool takeActed() = 0;
};

// Nullptr when the system's accessibility libraries cannot be had.
std::unique_ptr<MsaaBridge> startMsaaBridge(HWND window, AccessibleTree& tree);

}  // namespace platform::win32
