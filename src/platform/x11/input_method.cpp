// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/input_method.h"

#include <X11/Xutil.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "platform/utf8.h"

namespace platform::x11 {

namespace {

// The locale's character set decides what text Xlib's input method can give; a locale that
// is not UTF-8 (the "C" of a program that never set one) gets UTF-8 for the input method only.
class Utf8Ctype {
 public:
  Utf8Ctype() {
    if (const char* now = std::setlocale(LC_CTYPE, nullptr)) saved_ = now;
    const char* user = std::setlocale(LC_CTYPE, "");
    if (!user || !XSupportsLocale() || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
      std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  ~Utf8Ctype() { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_ = "C";
};

XIMStyle pickStyle(XIM im) {
  XIMStyles* styles = nullptr;
  XIMStyle found = 0;
  if (!XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) && styles) {
    // We draw no preedit text of our own: the input method shows it, or has none.
    for (XIMStyle want :
         {XIMStyle(XIMPreeditNothing | XIMStatusNothing), XIMStyle(XIMPreeditNothing | XIMStatusNone),
          XIMStyle(XIMPreeditNone | XIMStatusNone)}) {
      for (unsigned short i = 0; i < styles->count_styles && !found; ++i)
        if (styles->supported_styles[i] == want) found = want;
      if (found) break;
    }
    XFree(styles);
  }
  return found;
}

}  // namespace

InputMethod::~InputMethod() {
  if (ic_) XDestroyIC(ic_);
  if (im_) XCloseIM(im_);
}

long InputMethod::open(Display* d, Window w) {
  if (tried_) return 0;
  tried_ = true;
  {
    Utf8Ctype utf8;
    if (XSetLocaleModifiers("")) im_ = XOpenIM(d, nullptr, nullptr, nullptr);
    // XMODIFIERS may name an input method server that is not running: Xlib's own then.
    if (!im_ && XSetLocaleModifiers("@im=none")) im_ = XOpenIM(d, nullptr, nullptr, nullptr);
  }
  if (!im_) return 0;
  XIMStyle style = pickStyle(im_);
  if (style) ic_ = XCreateIC(im_, XNInputStyle, style, XNClientWindow, w, XNFocusWindow, w, nullptr);
  if (!ic_) {
    XCloseIM(im_);
    im_ = nullptr;
    return 0;
  }
  long mask = 0;
  XGetICValues(ic_, XNFilterEvents, &mask, nullptr);
  if (focused_) XSetICFocus(ic_);
  return mask;
}

void InputMethod::focus(bool in) {
  focused_ = in;
  if (!ic_) return;
  if (in)
    XSetICFocus(ic_);
  else
    XUnsetICFocus(ic_);
}

bool InputMethod::filter(XEvent& e) { return ic_ && XFilterEvent(&e, None); }

void InputMethod::reset() {
  if (!ic_) return;
  if (char* pending = Xutf8ResetIC(ic_)) XFree(pending);
}

std::string InputMethod::lookup(XKeyEvent& e, KeySym* sym) {
  *sym = NoSymbol;
  std::vector<char> buf(64);
  if (!ic_) {
    int n = XLookupString(&e, buf.data(), static_cast<int>(buf.size()), sym, nullptr);
    // Latin-1, as Xlib gives it without an input method.
    std::string out;
    for (int i = 0; i < n; ++i)
      utf8::append(out, static_cast<unsigned char>(buf[static_cast<std::size_t>(i)]));
    return out;
  }
  Status status = 0;
  int n = Xutf8LookupString(ic_, &e, buf.data(), static_cast<int>(buf.size()), sym, &status);
  if (status == XBufferOverflow) {
    buf.resize(static_cast<std::size_t>(n) + 1);
    n = Xutf8LookupString(ic_, &e, buf.data(), static_cast<int>(buf.size()), sym, &status);
  }
  if (status != XLookupKeySym && status != XLookupBoth) *sym = NoSymbol;
  if (status != XLookupChars && status != XLookupBoth) return {};
  return std::string(buf.data(), static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace platform::x11
