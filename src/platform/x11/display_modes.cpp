// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/display_modes.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::x11 {

namespace {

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

XRRScreenResources* resourcesOf(Display* d, Window root, bool current, bool probe) {
  return probe || !current ? XRRGetScreenResources(d, root) : XRRGetScreenResourcesCurrent(d, root);
}

bool sideways(Rotation r) { return (r & (RR_Rotate_90 | RR_Rotate_270)) != 0; }

// The primary output, or, when none is marked primary, the lit output at the desktop's
// origin (where the system the program was made for keeps its primary display), or the
// first lit one.
RROutput primaryOutput(Display* dpy, Window root, XRRScreenResources* res, RRCrtc* crtcOut) {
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

bool rootSize(Display* dpy, Window root, int* w, int* h) {
  Window r;
  int x, y;
  unsigned bw, bh, border, depth;
  if (!XGetGeometry(dpy, root, &r, &x, &y, &bw, &bh, &border, &depth)) return false;
  *w = static_cast<int>(bw);
  *h = static_cast<int>(bh);
  return true;
}

// Millimetres for `px` pixels at the density of `ref`: exactly ref's own at its size, so a
// screen switched there and back has the physical size it had, not one rounded twice.
int millimetres(int px, int refPx, int refMm) {
  if (px == refPx && refMm > 0) return refMm;
  const double perPx = refPx > 0 && refMm > 0 ? double(refMm) / refPx : 25.4 / 96;
  return static_cast<int>(px * perPx + 0.5);
}

void setScreenSize(Display* dpy, Window root, int w, int h, const ScreenSize& density) {
  const bool same = w == density.px.w && h == density.px.h;
  XRRSetScreenSize(dpy, root, w, h, same ? density.mm.w : millimetres(w, density.px.w, density.mm.w),
                   same ? density.mm.h : millimetres(h, density.px.h, density.mm.h));
}

}  // namespace

std::optional<DisplayModes> DisplayModes::open(Display* d) {
  int eventBase, errorBase, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase) || !XRRQueryVersion(d, &major, &minor) || major < 1 ||
      (major == 1 && minor < 2))
    return std::nullopt;
  return DisplayModes(d, major > 1 || minor >= 3);
}

std::optional<Size> DisplayModes::primarySize() {
  Resources r{resourcesOf(dpy_, root_, current_, false)};
  if (!r) return std::nullopt;
  RRCrtc crtc = 0;
  if (!primaryOutput(dpy_, root_, r.get(), &crtc) || !crtc) return std::nullopt;
  CrtcInfo c{XRRGetCrtcInfo(dpy_, r.get(), crtc)};
  if (!c) return std::nullopt;
  return Size{static_cast<int>(c->width), static_cast<int>(c->height)};
}

std::optional<Rect> DisplayModes::desktopRect() {
  Resources r{resourcesOf(dpy_, root_, current_, false)};
  if (!r) return std::nullopt;
  bool any = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < r->ncrtc; ++i) {
    CrtcInfo c{XRRGetCrtcInfo(dpy_, r.get(), r->crtcs[i])};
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

std::optional<ScreenSize> DisplayModes::screenSize() {
  int w = 0, h = 0;
  if (!rootSize(dpy_, root_, &w, &h)) return std::nullopt;
  // The connection's figures are those of when it was opened, a moment ago at start-up; should
  // the size have changed since, its millimetres follow at the density the server had then.
  const int scr = DefaultScreen(dpy_);
  return ScreenSize{{w, h},
                    {millimetres(w, DisplayWidth(dpy_, scr), DisplayWidthMM(dpy_, scr)),
                     millimetres(h, DisplayHeight(dpy_, scr), DisplayHeightMM(dpy_, scr))}};
}

RRMode DisplayModes::modeOfSize(int width, int height, RRMode* current) {
  *current = 0;
  Resources r{resourcesOf(dpy_, root_, current_, false)};
  if (!r) return 0;
  RRCrtc crtcId = 0;
  RROutput outId = primaryOutput(dpy_, root_, r.get(), &crtcId);
  if (!outId || !crtcId) return 0;
  OutputInfo out{XRRGetOutputInfo(dpy_, r.get(), outId)};
  CrtcInfo crtc{XRRGetCrtcInfo(dpy_, r.get(), crtcId)};
  if (!out || !crtc) return 0;
  *current = crtc->mode;
  RRMode mode = findMode(r.get(), out.get(), crtc->rotation, width, height);
  if (!mode && current_) {
    Resources probed{resourcesOf(dpy_, root_, current_, true)};
    OutputInfo o2{probed ? XRRGetOutputInfo(dpy_, probed.get(), outId) : nullptr};
    if (o2) mode = findMode(probed.get(), o2.get(), crtc->rotation, width, height);
  }
  return mode;
}

bool DisplayModes::wouldChange(int width, int height) {
  RRMode current = 0;
  const RRMode mode = modeOfSize(width, height, &current);
  return mode && mode != current;
}

bool DisplayModes::offers(int width, int height) {
  RRMode current = 0;
  return modeOfSize(width, height, &current) != 0;
}

bool DisplayModes::allowsScreen(int width, int height) {
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  if (!XRRGetScreenSizeRange(dpy_, root_, &minW, &minH, &maxW, &maxH)) return false;
  return width >= minW && width <= maxW && height >= minH && height <= maxH;
}

void DisplayModes::setMode(int width, int height, const ScreenSize& density) {
  Display* d = dpy_;
  for (bool probe : {false, true}) {
    Resources r{resourcesOf(d, root_, current_, probe)};
    if (!r) break;
    RRCrtc crtcId = 0;
    RROutput outId = primaryOutput(dpy_, root_, r.get(), &crtcId);
    if (!outId || !crtcId) break;
    OutputInfo out{XRRGetOutputInfo(d, r.get(), outId)};
    CrtcInfo crtc{XRRGetCrtcInfo(d, r.get(), crtcId)};
    if (!out || !crtc) break;
    RRMode mode = findMode(r.get(), out.get(), crtc->rotation, width, height);
    if (!mode) {
      // The cheap list may lack modes of an output never probed; look once more, probing.
      if (!probe && current_) continue;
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
    if (XRRGetScreenSizeRange(d, root_, &minW, &minH, &maxW, &maxH)) {
      if (needW > maxW || needH > maxH) break;
      needW = std::max(needW, minW);
      needH = std::max(needH, minH);
    }
    int curW = 0, curH = 0;
    if (!rootSize(d, root_, &curW, &curH)) break;

    // Grow first (no output may reach past the screen at any step), shrink after.
    int grownW = std::max(curW, needW), grownH = std::max(curH, needH);
    if (grownW != curW || grownH != curH) setScreenSize(d, root_, grownW, grownH, density);
    Status s = XRRSetCrtcConfig(d, r.get(), crtcId, CurrentTime, crtc->x, crtc->y, mode, crtc->rotation,
                                crtc->outputs, crtc->noutput);
    if (s == RRSetConfigSuccess) {
      for (const Move& m : moves)
        XRRSetCrtcConfig(d, r.get(), m.id, CurrentTime, m.x, m.y, m.info->mode, m.info->rotation,
                         m.info->outputs, m.info->noutput);
      if (needW != grownW || needH != grownH) setScreenSize(d, root_, needW, needH, density);
    } else if (grownW != curW || grownH != curH) {
      setScreenSize(d, root_, curW, curH, density);
    }
    break;
  }
}

}  // namespace platform::x11
