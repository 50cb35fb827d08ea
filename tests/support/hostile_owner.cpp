// SPDX-License-Identifier: GPL-3.0-or-later
// An owner of the CLIPBOARD selection that misbehaves, for the real-window tests: it takes the
// selection, prints "ready" and serves every request the way it is told until it is killed.
//
//   x-hostile-owner silent    never answers a request
//   x-hostile-owner incr32    answers with INCR, then sends format-32 increments without end
//   x-hostile-owner trickle   answers with INCR, then sends one byte ("1", "2", ...) every 1.5 s,
//                             each after the requestor has taken the last, without end
//   x-hostile-owner hold NAME takes the selection NAME instead, and answers nothing (a lesson's
//                             claim on the display with no window named on it yet)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Transfer {
  Window requestor = 0;
  Atom property = None;
  Atom type = None;
  long sent = 0;
  long dueMs = -1;  // a byte to send then (trickle)
};

long nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void sendIncrement(Display* d, Transfer& t, bool bytes) {
  if (bytes) {
    const char c = static_cast<char>('1' + t.sent % 9);
    XChangeProperty(d, t.requestor, t.property, t.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&c), 1);
  } else {
    long words[64];
    for (long& w : words) w = 0x41414141;
    XChangeProperty(d, t.requestor, t.property, t.type, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(words), 64);
  }
  ++t.sent;
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (!(argc == 2 && (mode == "silent" || mode == "incr32" || mode == "trickle")) &&
      !(argc == 3 && mode == "hold")) {
    std::fprintf(stderr, "usage: x-hostile-owner silent | incr32 | trickle | hold NAME\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x-hostile-owner: cannot open the display\n");
    return 1;
  }
  const Atom clipboard = XInternAtom(d, mode == "hold" ? argv[2] : "CLIPBOARD", False);
  const Atom incr = XInternAtom(d, "INCR", False);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, clipboard, w, CurrentTime);
  if (XGetSelectionOwner(d, clipboard) != w) {
    std::fprintf(stderr, "x-hostile-owner: the clipboard could not be taken\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  // One transfer a requestor's property: a second requestor (a test's own look at the
  // clipboard) does not end the first's.
  std::vector<Transfer> transfers;
  auto find = [&](Window requestor, Atom p) -> Transfer* {
    for (Transfer& t : transfers)
      if (t.requestor == requestor && t.property == p) return &t;
    return nullptr;
  };
  for (;;) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == SelectionRequest && mode != "silent" && mode != "hold") {
        const XSelectionRequestEvent& r = e.xselectionrequest;
        const Atom property = r.property != None ? r.property : r.target;
        Transfer* old = find(r.requestor, property);
        Transfer& t = old ? *old : transfers.emplace_back();
        t = Transfer{r.requestor, property, r.target, 0, -1};
        // The requestor's property deletions ask for the increments.
        XSelectInput(d, t.requestor, PropertyChangeMask);
        long size = 1 << 20;
        XChangeProperty(d, t.requestor, t.property, incr, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&size), 1);
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.property = t.property;
        reply.xselection.time = r.time;
        XSendEvent(d, r.requestor, False, NoEventMask, &reply);
        XFlush(d);
      } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
        Transfer* t = find(e.xproperty.window, e.xproperty.atom);
        if (t && mode == "incr32")
          sendIncrement(d, *t, false);
        else if (t)
          t->dueMs = nowMs() + 1500;
      }
    }
    int timeout = -1;
    for (Transfer& t : transfers) {
      if (t.dueMs < 0) continue;
      const long left = t.dueMs - nowMs();
      if (left <= 0) {
        t.dueMs = -1;
        sendIncrement(d, t, true);
        timeout = 0;
      } else if (timeout < 0 || left < timeout) {
        timeout = static_cast<int>(left);
      }
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, timeout);
  }
}
