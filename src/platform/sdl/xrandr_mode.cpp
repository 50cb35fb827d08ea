// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/xrandr_mode.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef INCLINE_HAVE_XRANDR

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

unsigned long x11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

namespace {

// Xlib's default error handler ends the process; requests of ours that the server refuses
// (a mode it will not take, a window gone) are simply ignored, as the display switch's result is.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

class QuietErrors {
 public:
  explicit QuietErrors(Display* d) : d_(d) {
    XSync(d_, False);
    prev_ = XSetErrorHandler(ignoreXError);
  }
  ~QuietErrors() {
    XSync(d_, False);
    XSetErrorHandler(prev_);
  }

 private:
  Display* d_;
  int (*prev_)(Display*, XErrorEvent*);
};

struct FreeResources {
  void operator()(XRRScreenResources* p) const { XRRFreeScreenResources(p); }
};
struct FreeOutput {
  void operator()(XRROutputInfo* p) const { XRRFreeOutputInfo(p); }
};
struct FreeCrtc {
  void operator()(XRRCrtcInfo* p) const { XRRFreeCrtcInfo(p); }
};
using Resources = std::unique_ptr<XRRScreenResources, FreeResources>;
using OutputInfo = std::unique_ptr<XRROutputInfo, FreeOutput>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, FreeCrtc>;

bool sideways(Rotation r) { return (r & (RR_Rotate_90 | RR_Rotate_270)) != 0; }

}  // namespace

struct X11Display::Impl {
  Display* dpy = nullptr;
  Window root = 0;
  bool current = false;  // RandR 1.3: resources without probing the outputs

  ~Impl() {
    if (dpy) XCloseDisplay(dpy);
  }

  XRRScreenResources* resources(bool probe) {
    return probe || !current ? XRRGetScreenResources(dpy, root) : XRRGetScreenResourcesCurrent(dpy, root);
  }

  // The primary output, or, when none is marked primary, the lit output at the desktop's
  // origin (where the system the program was made for keeps its primary display), or the
  // first lit one.
  RROutput primaryOutput(XRRScreenResources* res, RRCrtc* crtcOut) {
    RROutput primary = XRRGetOutputPrimary(dpy, root);
    RROutput first = 0, atOrigin = 0;
    RRCrtc firstCrtc = 0, originCrtc = 0, primaryCrtc = 0;
    for (int i = 0; i < res->noutput; ++i) {
      OutputInfo o{XRRGetOutputInfo(dpy, res, res->outputs[i])};
      if (!o || o->connection == RR_Disconnected || !o->crtc) continue;
      CrtcInfo c{XRRGetCrtcInfo(dpy, res, o->crtc)};
      if (!c || !c->mode) continue;
      if (res->outputs[i] == primary) primaryCrtc = o->crtc;
      if (!first) first = res->outputs[i], firstCrtc = o->crtc;
      if (!atOrigin && c->x == 0 && c->y == 0) atOrigin = res->outputs[i], originCrtc = o->crtc;
    }
    if (primaryCrtc) return *crtcOut = primaryCrtc, primary;
    if (atOrigin) return *crtcOut = originCrtc, atOrigin;
    *crtcOut = firstCrtc;
    return first;
  }

  // A mode of the output of exactly w x h as the screen sees it (swapped when the output is
  // turned sideways); non-interlaced ones first, in the output's own order of preference.
  RRMode findMode(XRRScreenResources* res, XRROutputInfo* out, Rotation rot, int w, int h) {
    if (sideways(rot)) std::swap(w, h);
    RRMode interlaced = 0;
    for (int i = 0; i < out->nmode; ++i) {
      for (int j = 0; j < res->nmode; ++j) {
        const XRRModeInfo& m = res->modes[j];
        if (m.id != out->modes[i] || static_cast<int>(m.width) != w || static_cast<int>(m.height) != h)
          continue;
        if (!(m.modeFlags & RR_Interlace)) return m.id;
        if (!interlaced) interlaced = m.id;
      }
    }
    return interlaced;
  }

  bool rootSize(int* w, int* h) {
    Window r;
    int x, y;
    unsigned bw, bh, border, depth;
    if (!XGetGeometry(dpy, root, &r, &x, &y, &bw, &bh, &border, &depth)) return false;
    *w = static_cast<int>(bw);
    *h = static_cast<int>(bh);
    return true;
  }

  void setScreenSize(int w, int h) {
    // Keep the screen's dots per inch as the server first reported them.
    int scr = DefaultScreen(dpy);
    double mmPerPxW =
        DisplayWidth(dpy, scr) > 0 ? double(DisplayWidthMM(dpy, scr)) / DisplayWidth(dpy, scr) : 0;
    double mmPerPxH =
        DisplayHeight(dpy, scr) > 0 ? double(DisplayHeightMM(dpy, scr)) / DisplayHeight(dpy, scr) : 0;
    if (mmPerPxW <= 0) mmPerPxW = 25.4 / 96;
    if (mmPerPxH <= 0) mmPerPxH = 25.4 / 96;
    XRRSetScreenSize(dpy, root, w, h, static_cast<int>(w * mmPerPxW + 0.5),
                     static_cast<int>(h * mmPerPxH + 0.5));
  }
};

X11Display::X11Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Display::~X11Display() = default;

std::unique_ptr<X11Display> X11Display::open() {
  auto impl = std::make_unique<Impl>();
  impl->dpy = XOpenDisplay(nullptr);
  if (!impl->dpy) return nullptr;
  int eventBase, errorBase, major = 0, minor = 0;
  if (!XRRQueryExtension(impl->dpy, &eventBase, &errorBase) || !XRRQueryVersion(impl->dpy, &major, &minor) ||
      major < 1 || (major == 1 && minor < 2))
    return nullptr;
  impl->current = major > 1 || minor >= 3;
  impl->root = DefaultRootWindow(impl->dpy);
  return std::unique_ptr<X11Display>(new X11Display(std::move(impl)));
}

std::optional<Size> X11Display::primarySize() {
  QuietErrors quiet(impl_->dpy);
  Resources r{impl_->resources(false)};
  if (!r) return std::nullopt;
  RRCrtc crtc = 0;
  if (!impl_->primaryOutput(r.get(), &crtc) || !crtc) return std::nullopt;
  CrtcInfo c{XRRGetCrtcInfo(impl_->dpy, r.get(), crtc)};
  if (!c) return std::nullopt;
  return Size{static_cast<int>(c->width), static_cast<int>(c->height)};
}

std::optional<Rect> X11Display::desktopRect() {
  QuietErrors quiet(impl_->dpy);
  Resources r{impl_->resources(false)};
  if (!r) return std::nullopt;
  bool any = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < r->ncrtc; ++i) {
    CrtcInfo c{XRRGetCrtcInfo(impl_->dpy, r.get(), r->crtcs[i])};
    if (!c || !c->mode || c->noutput == 0) continue;
    int cx1 = c->x + static_cast<int>(c->width), cy1 = c->y + static_cast<int>(c->height);
    if (!any) {
      x0 = c->x, y0 = c->y, x1 = cx1, y1 = cy1;
      any = true;
    } else {
      x0 = std::min(x0, c->x), y0 = std::min(y0, c->y);
      x1 = std::max(x1, cx1), y1 = std::max(y1, cy1);
    }
  }
  if (!any) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

void X11Display::setMode(int width, int height) {
  Display* d = impl_->dpy;
  QuietErrors quiet(d);
  XGrabServer(d);  // nobody else reconfigures the screen between our reading and our writing
  for (bool probe : {false, true}) {
    Resources r{impl_->resources(probe)};
    if (!r) break;
    RRCrtc crtcId = 0;
    RROutput outId = impl_->primaryOutput(r.get(), &crtcId);
    if (!outId || !crtcId) break;
    OutputInfo out{XRRGetOutputInfo(d, r.get(), outId)};
    CrtcInfo crtc{XRRGetCrtcInfo(d, r.get(), crtcId)};
    if (!out || !crtc) break;
    RRMode mode = impl_->findMode(r.get(), out.get(), crtc->rotation, width, height);
    if (!mode) {
      // The cheap list may lack modes of an output never probed; look once more, probing.
      if (!probe && impl_->current) continue;
      break;
    }
    if (mode == crtc->mode) break;

    // Outputs beyond the primary's right or bottom edge move with that edge, so displays that
    // touched still touch (as the system the program was made for keeps them), and the screen
    // must hold every lit output after the change.
    const int dx = width - static_cast<int>(crtc->width), dy = height - static_cast<int>(crtc->height);
    const int right = crtc->x + static_cast<int>(crtc->width);
    const int bottom = crtc->y + static_cast<int>(crtc->height);
    struct Move {
      RRCrtc id;
      CrtcInfo info;
      int x, y;
    };
    std::vector<Move> moves;
    int needW = crtc->x + width, needH = crtc->y + height;
    for (int i = 0; i < r->ncrtc; ++i) {
      if (r->crtcs[i] == crtcId) continue;
      CrtcInfo c{XRRGetCrtcInfo(d, r.get(), r->crtcs[i])};
      if (!c || !c->mode || c->noutput == 0) continue;
      int x = c->x + (c->x >= right ? dx : 0), y = c->y + (c->y >= bottom ? dy : 0);
      x = std::max(x, 0);
      y = std::max(y, 0);
      needW = std::max(needW, x + static_cast<int>(c->width));
      needH = std::max(needH, y + static_cast<int>(c->height));
      if (x != c->x || y != c->y) {
        moves.push_back({r->crtcs[i], std::move(c), x, y});
      }
    }
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    if (XRRGetScreenSizeRange(d, impl_->root, &minW, &minH, &maxW, &maxH)) {
      if (needW > maxW || needH > maxH) break;
      needW = std::max(needW, minW);
      needH = std::max(needH, minH);
    }
    int curW = 0, curH = 0;
    if (!impl_->rootSize(&curW, &curH)) break;

    // Grow first (no output may reach past the screen at any step), shrink after.
    int grownW = std::max(curW, needW), grownH = std::max(curH, needH);
    if (grownW != curW || grownH != curH) impl_->setScreenSize(grownW, grownH);
    Status s = XRRSetCrtcConfig(d, r.get(), crtcId, CurrentTime, crtc->x, crtc->y, mode, crtc->rotation,
                                crtc->outputs, crtc->noutput);
    if (s == RRSetConfigSuccess) {
      for (const Move& m : moves)
        XRRSetCrtcConfig(d, r.get(), m.id, CurrentTime, m.x, m.y, m.info->mode, m.info->rotation,
                         m.info->outputs, m.info->noutput);
      if (needW != grownW || needH != grownH) impl_->setScreenSize(needW, needH);
    } else if (grownW != curW || grownH != curH) {
      impl_->setScreenSize(curW, curH);
    }
    break;
  }
  XUngrabServer(d);
  XFlush(d);
}

void X11Display::setWindowName(unsigned long window, const std::string& utf8) {
  Display* d = impl_->dpy;
  QuietErrors quiet(d);
  char* list[] = {const_cast<char*>(utf8.c_str())};
  XTextProperty prop{};
  if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &prop) != Success) return;
  XSetWMName(d, window, &prop);
  XSetWMIconName(d, window, &prop);
  XFree(prop.value);
}

void X11Display::setDialogFrame(unsigned long window) {
  // Motif window manager hints, as every X11 window manager still reads them.
  enum : unsigned long { HintFunctions = 1, HintDecorations = 2 };
  enum : unsigned long { FuncMove = 4, FuncClose = 32 };
  enum : unsigned long { DecorBorder = 2, DecorTitle = 8 };
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } hints{HintFunctions | HintDecorations, FuncMove | FuncClose, DecorBorder | DecorTitle, 0, 0};
  Display* d = impl_->dpy;
  QuietErrors quiet(d);
  Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
}

std::optional<X11Display::Extents> X11Display::requestFrameExtents(unsigned long window, int timeoutMs) {
  Display* d = impl_->dpy;
  QuietErrors quiet(d);
  auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
  auto cardinals = [d](Window w, Atom prop, Atom type, std::vector<unsigned long>* out) {
    Atom actual;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, prop, 0, 1024, False, type, &actual, &format, &n, &after, &data) != Success)
      return false;
    bool ok = data && actual == type && format == 32;
    if (ok) {
      auto* v = reinterpret_cast<unsigned long*>(data);
      out->assign(v, v + n);
    }
    if (data) XFree(data);
    return ok;
  };

  // An EWMH window manager that says it answers the request.
  // (a stale check window left by a window manager that has gone does not carry the property)
  Atom check = atom("_NET_SUPPORTING_WM_CHECK");
  std::vector<unsigned long> v;
  if (!cardinals(impl_->root, check, XA_WINDOW, &v) || v.empty()) return std::nullopt;
  Window wm = v[0];
  if (!cardinals(wm, check, XA_WINDOW, &v) || v.empty() || v[0] != wm) return std::nullopt;
  Atom request = atom("_NET_REQUEST_FRAME_EXTENTS");
  if (!cardinals(impl_->root, atom("_NET_SUPPORTED"), XA_ATOM, &v) ||
      std::find(v.begin(), v.end(), request) == v.end())
    return std::nullopt;

  Atom extents = atom("_NET_FRAME_EXTENTS");
  auto read = [&]() -> std::optional<Extents> {
    std::vector<unsigned long> e;
    if (!cardinals(window, extents, XA_CARDINAL, &e) || e.size() < 4) return std::nullopt;
    return Extents{static_cast<int>(e[0]), static_cast<int>(e[1]), static_cast<int>(e[2]),
                   static_cast<int>(e[3])};
  };
  if (auto e = read()) return e;

  XSelectInput(d, window, PropertyChangeMask);  // our connection's own selection; SDL's is untouched
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = request;
  ev.xclient.format = 32;
  XSendEvent(d, impl_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(d);

  std::optional<Extents> result;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(d)) {
      XNextEvent(d, &ev);
      if (ev.type == PropertyNotify && ev.xproperty.atom == extents) result = read();
    }
    if (result) break;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
  XSelectInput(d, window, NoEventMask);
  return result;
}

}  // namespace platform

#else  // no XRandR: every request of X11Display is a no-op

namespace platform {

unsigned long x11WindowOf(SDL_Window*) { return 0; }
struct X11Display::Impl {};
X11Display::X11Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Display::~X11Display() = default;
std::unique_ptr<X11Display> X11Display::open() { return nullptr; }
std::optional<Size> X11Display::primarySize() { return std::nullopt; }
std::optional<Rect> X11Display::desktopRect() { return std::nullopt; }
void X11Display::setMode(int, int) {}
void X11Display::setWindowName(unsigned long, const std::string&) {}
void X11Display::setDialogFrame(unsigned long) {}
std::optional<X11Display::Extents> X11Display::requestFrameExtents(unsigned long, int) {
  return std::nullopt;
}

}  // namespace platform

#endif
