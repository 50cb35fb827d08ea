// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/x11/translate.h"

namespace platform::x11 {

namespace {

// Describes the window to the window manager through properties, and reads back what the window
// manager publishes on the root window and on ours. Setters replace or delete whole properties, so
// they can be called again with new values. Format 32 data goes to Xlib as an array of longs,
// whatever the width of a long, which is why values are held in longs before they are written.
// Messages for the window manager are sent to the root window with the substructure masks, where
// it listens. The frame request depends on the check for a running window manager, and on our
// window selecting property changes.
void setAtoms(Display* d, Window w, Atom property, const std::vector<Atom>& atoms) {
  std::vector<long> v(atoms.begin(), atoms.end());
  XChangeProperty(d, w, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(v.data()),
                  static_cast<int>(v.size()));
}

// What the predicate below looks for, handed to it through an untyped pointer; it has to outlive
// the wait that uses it.
struct ExtentsChange {
  Window window;
  Atom atom;
};

Bool isExtentsChange(Display*, XEvent* e, XPointer arg) {
  const auto* want = reinterpret_cast<const ExtentsChange*>(arg);
  // Compares fields only and makes no Xlib call, as Xlib demands of event predicates. The removal
  // of the property matches as well, so a match does not promise a value to read.
  return e->type == PropertyNotify && e->xproperty.window == want->window && e->xproperty.atom == want->atom;
}

std::optional<Extents> readExtents(Display* d, const Atoms& a, Window w) {
  auto e = readCardinals(d, w, a.NET_FRAME_EXTENTS, XA_CARDINAL);
  // Fewer than four values count as no answer, which keeps the indexing below in range.
  if (!e || e->size() < 4) return std::nullopt;
  const auto& v = *e;
  return Extents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                 static_cast<int>(v[3])};
}

}  // namespace

Window runningWindowManager(Display* d, const Atoms& a) {
  Window root = DefaultRootWindow(d);
  auto v = readCardinals(d, root, a.NET_SUPPORTING_WM_CHECK, XA_WINDOW);
  if (!v || v->empty()) return 0;
  Window wm = (*v)[0];
  auto own = readCardinals(d, wm, a.NET_SUPPORTING_WM_CHECK, XA_WINDOW);
  // The window named on the root must name itself: if the root says 0x400001, that window's own
  // property must say 0x400001 too. An id since reused by some other client's window fails here.
  if (!own || own->empty() || (*own)[0] != wm) return 0;
  return wm;
}

std::optional<Extents> requestFrameExtents(Display* d, const Atoms& a, Window w, std::uint64_t untilMs) {
  if (!runningWindowManager(d, a)) return std::nullopt;
  Window root = DefaultRootWindow(d);
  auto supported = readCardinals(d, root, a.NET_SUPPORTED, XA_ATOM);
  // Without this test, a window manager that ignores the request would cost the caller the whole
  // wait.
  if (!supported ||
      std::find(supported->begin(), supported->end(), a.NET_REQUEST_FRAME_EXTENTS) == supported->end())
    return std::nullopt;
  // Extents already on the window are taken as they are, with no request and no wait.
  if (auto e = readExtents(d, a, w)) return e;

  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = a.NET_REQUEST_FRAME_EXTENTS;
  ev.xclient.format = 32;
  // The message is addressed to the root but names our window in its window field, which tells the
  // window manager whose frame is meant.
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(d);
  ExtentsChange want{w, a.NET_FRAME_EXTENTS};
  // A change that leaves nothing readable goes round again, against the same deadline. ev now
  // serves as the place for the event found.
  while (waitForEvent(d, &ev, isExtentsChange, reinterpret_cast<XPointer>(&want), untilMs))
    if (auto e = readExtents(d, a, w)) return e;
  return std::nullopt;
}

void setDialogFrame(Display* d, const Atoms& a, Window w, bool on) {
  // Deleting the hints, rather than writing others, leaves the choice of frame to the window
  // manager.
  if (!on) {
    XDeleteProperty(d, w, a.MOTIF_WM_HINTS);
    return;
  }
  // Motif window manager hints, as every X11 window manager still reads them.
  enum : unsigned long { HintFunctions = 1, HintDecorations = 2 };
  enum : unsigned long { FuncMove = 4, FuncClose = 32 };
  enum : unsigned long { DecorBorder = 2, DecorTitle = 8 };
  // The values are 3, 36, 10, 0, 0. The first says that only the functions and decorations fields
  // count, so the two zeros are ignored. Functions 4 + 32 allow moving and closing; resizing,
  // minimizing and maximizing are withheld by being left out.
  long hints[5] = {HintFunctions | HintDecorations, FuncMove | FuncClose, DecorBorder | DecorTitle, 0, 0};
  XChangeProperty(d, w, a.MOTIF_WM_HINTS, a.MOTIF_WM_HINTS, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

void setCaption(Display* d, const Atoms& a, Window w, const std::string& utf8) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.c_str());
  const int n = static_cast<int>(utf8.size());
  // Length is in bytes, without the terminating zero, since the format is 8.
  XChangeProperty(d, w, a.NET_WM_NAME, a.UTF8_STRING, 8, PropModeReplace, bytes, n);
  XChangeProperty(d, w, a.NET_WM_ICON_NAME, a.UTF8_STRING, 8, PropModeReplace, bytes, n);
  if (auto text = compoundText(utf8)) {
    // Without an escape it is Latin-1, which is STRING.
    const Atom type = text->find('\x1b') == std::string::npos ? XA_STRING : a.COMPOUND_TEXT;
    for (Atom p : {XA_WM_NAME, XA_WM_ICON_NAME})
      XChangeProperty(d, w, p, type, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(text->data()),
                      static_cast<int>(text->size()));
    return;
  }
  // Reached when compoundText refuses, for instance for Greek. The UTF-8 names above are already
  // queued whatever comes of this conversion.
  char* list[] = {const_cast<char*>(utf8.c_str())};
  XTextProperty prop{};
  if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &prop) != Success) return;
  XSetWMName(d, w, &prop);
  XSetWMIconName(d, w, &prop);
  XFree(prop.value);
}

void setSizeHints(Display* d, Window w, Point corner, Size client, bool fixed) {
  // Xlib allocates the structure and we free it once the hints are set. Readers heed only the
  // fields named in flags.
  XSizeHints* h = XAllocSizeHints();
  if (!h) return;
  // USPosition: the window manager puts the window where asked, not where it would; with
  // NorthWest gravity that is the corner of its frame.
  h->flags = USPosition | PPosition | USSize | PSize | PWinGravity;
  h->x = corner.x;
  h->y = corner.y;
  h->width = client.w;
  h->height = client.h;
  h->win_gravity = NorthWestGravity;
  if (fixed) {
    // Equal minimum and maximum sizes are how these hints say that a window cannot be resized.
    // They speak of the client area, without the frame.
    h->flags |= PMinSize | PMaxSize;
    h->min_width = h->max_width = client.w;
    h->min_height = h->max_height = client.h;
  }
  XSetWMNormalHints(d, w, h);
  XFree(h);
}

void setWindowRoles(Display* d, const Atoms& a, Window w, bool topmost) {
  // The casts only satisfy Xlib's old signature; XSetClassHint reads the strings and does not
  // write to them.
  XClassHint cls{const_cast<char*>("incline-lab"), const_cast<char*>("Incline-lab")};
  XSetClassHint(d, w, &cls);
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  wm.input = True;
  wm.initial_state = NormalState;
  XSetWMHints(d, w, &wm);
  // Without WM_DELETE_WINDOW here, the close box would cut our connection instead of sending a
  // message that can be handled.
  Atom protocols[] = {a.WM_DELETE_WINDOW, a.NET_WM_PING};
  XSetWMProtocols(d, w, protocols, 2);
  // Held in a long because Xlib reads a format 32 item as one, also where pid_t is narrower.
  long pid = static_cast<long>(getpid());
  XChangeProperty(d, w, a.NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  // The ping is answered by the host named here.
  char host[256] = {};
  // One byte less than the buffer is offered, so the last stays zero even if a long name is cut
  // without a terminator.
  if (gethostname(host, sizeof host - 1) == 0) {
    XTextProperty machine{};
    char* list[] = {host};
    if (XStringListToTextProperty(list, 1, &machine)) {
      XSetWMClientMachine(d, w, &machine);
      XFree(machine.value);
    }
  }
  setAtoms(d, w, a.NET_WM_WINDOW_TYPE, {a.NET_WM_WINDOW_TYPE_NORMAL});
  // Writing the state directly suits a window not yet mapped. Once it is mapped, EWMH wants
  // changes asked for by a message to the root, so this belongs before mapping.
  if (topmost)
    setAtoms(d, w, a.NET_WM_STATE, {a.NET_WM_STATE_ABOVE});
  else
    XDeleteProperty(d, w, a.NET_WM_STATE);
}

namespace {

// The process's state letter from /proc (R, S, T...), 0 when it cannot be read.
char processState(long pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return 0;
  char line[512] = {};
  const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  // "PID (NAME) STATE ...": the name may hold anything but ends at the last parenthesis.
  const char* close = std::strrchr(line, ')');
  return close && close + 2 < line + n ? close[2] : 0;
}

bool onThisHost(Display* d, Window w) {
  XTextProperty machine{};
  char host[256] = {};
  if (!XGetWMClientMachine(d, w, &machine) || gethostname(host, sizeof host - 1) != 0) return false;
  const bool same = machine.value && machine.format == 8 &&
                    std::string(reinterpret_cast<const char*>(machine.value), machine.nitems) == host;
  if (machine.value) XFree(machine.value);
  return same;
}

}  // namespace

std::string whyNotForward(Display* d, const Atoms& a, Window w) {
  XWindowAttributes wa{};
  const char* unseen = "its window is not shown (the lesson is starting or closing)";
  if (!w || !XGetWindowAttributes(d, w, &wa)) return unseen;
  if (wa.map_state != IsViewable) {
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    auto state = readCardinals(d, w, wmState, wmState);
    if (!state || state->empty() || (*state)[0] != IconicState) return unseen;
  }
  auto pid = readCardinals(d, w, a.NET_WM_PID, XA_CARDINAL);
  if (pid && !pid->empty() && onThisHost(d, w)) {
    const long p = static_cast<long>((*pid)[0]);
    const char st = processState(p);
    if (st == 'T' || st == 't') return "it is stopped (process " + std::to_string(p) + ") and cannot answer";
  }
  return {};
}

void setIconProperty(Display* d, const Atoms& a, Window w, const std::vector<unsigned long>& icon) {
  if (icon.empty()) {
    XDeleteProperty(d, w, a.NET_WM_ICON);
    return;
  }
  // The length counts items, not bytes: a 48 by 48 icon has 2 + 2304 = 2306.
  XChangeProperty(d, w, a.NET_WM_ICON, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
}

bool answerPing(Display* d, const Atoms& a, Window root, const XClientMessageEvent& e) {
  // Other messages, a close request among them, are left to the caller.
  if (e.message_type != a.WM_PROTOCOLS || static_cast<Atom>(e.data.l[0]) != a.NET_WM_PING) return false;
  XEvent reply{};
  // The ping goes back as it came, since the window manager recognises its reply by the data
  // inside; only the window field changes, to the root.
  reply.xclient = e;
  reply.xclient.window = root;
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
  // A reply left in the output buffer could make the window look hung.
  XFlush(d);
  return true;
}

std::optional<Rect> workArea(Display* d, const Atoms& a) {
  Window root = DefaultRootWindow(d);
  auto areas = readCardinals(d, root, a.NET_WORKAREA, XA_CARDINAL);
  if (!areas || areas->size() < 4) return std::nullopt;
  std::size_t desk = 0;
  if (auto cur = readCardinals(d, root, a.NET_CURRENT_DESKTOP, XA_CARDINAL); cur && !cur->empty())
    desk = (*cur)[0];
  // Each desktop has four values. With eight, desktop 1 ends at (1 + 1) * 4 = 8 and fits, while
  // desktop 2 would need twelve, so the first desktop's area is used.
  if ((desk + 1) * 4 > areas->size()) desk = 0;
  const auto* v = areas->data() + desk * 4;
  Rect r{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
  // An empty area counts as none, and X11Backend::workArea then falls back to the whole desktop.
  if (r.empty()) return std::nullopt;
  return r;
}

}  // namespace platform::x11
