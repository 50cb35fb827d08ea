// SPDX-License-Identifier: GPL-3.0-or-later
// A screen reader's plainest questions to an IAccessible, shared by the MSAA client and the
// bridge's test, with the system's headers they need.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Those that need <windows.h> before them.
#include <ole2.h>
#include <oleacc.h>

#include <string>

namespace msaa {

inline VARIANT self() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

// A BSTR's text as UTF-8, the BSTR freed.
inline std::string take(BSTR b) {
  std::string s;
  if (b) {
    const int len = static_cast<int>(SysStringLen(b));
    const int n = WideCharToMultiByte(CP_UTF8, 0, b, len, nullptr, 0, nullptr, nullptr);
    s.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    WideCharToMultiByte(CP_UTF8, 0, b, len, s.data(), n, nullptr, nullptr);
    SysFreeString(b);
  }
  return s;
}

inline std::string name(IAccessible* a, VARIANT child = self()) {
  BSTR b = nullptr;
  a->get_accName(child, &b);
  return take(b);
}

// -1 when it cannot be had.
inline LONG role(IAccessible* a) {
  VARIANT r;
  VariantInit(&r);
  if (FAILED(a->get_accRole(self(), &r)) || r.vt != VT_I4) return -1;
  return r.lVal;
}

inline LONG state(IAccessible* a) {
  VARIANT s;
  VariantInit(&s);
  if (FAILED(a->get_accState(self(), &s)) || s.vt != VT_I4) return -1;
  return s.lVal;
}

}  // namespace msaa
