// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up: the least a plain Xlib + cairo program does to put incline-lab's first
// frame on the screen. It reads that frame from a PNG (drawn by the scripted runner's `shot`),
// opens a window of the program's size, and draws the picture on white with cairo into an image
// that it puts into the window. Esc, the close box or SIGTERM ends it.
//   floor-window FRAME.png WIDTH HEIGHT      (the size of the window, the program's)
// Built as its own target, floor-window; perf/startup.sh runs it beside incline-lab.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame_on_white.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: floor-window FRAME.png WIDTH HEIGHT\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "floor-window: no display\n");
    return 1;
  }
  const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
  const int screen = DefaultScreen(d);

  XSetWindowAttributes a{};
  a.background_pixmap = None;
  a.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
  Window win =
      XCreateWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &a);
  XStoreName(d, win, "floor-window");
  Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, win, &close, 1);
  XMapWindow(d, win);
  XFlush(d);

  // The frame, composed while the server maps the window.
  cairo_surface_t* frame = perf::frameOnWhite(argv[1], w, h);
  if (!frame) {
    std::fprintf(stderr, "floor-window: cannot read %s\n", argv[1]);
    return 1;
  }
  XImage* image =
      XCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap, 0,
                   reinterpret_cast<char*>(cairo_image_surface_get_data(frame)), static_cast<unsigned>(w),
                   static_cast<unsigned>(h), 32, cairo_image_surface_get_stride(frame));
  GC gc = XCreateGC(d, win, 0, nullptr);
  auto put = [&] {
    XPutImage(d, win, gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFlush(d);
  };
  put();
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == Expose && e.xexpose.count == 0) put();
    if (e.type == KeyPress && XLookupKeysym(&e.xkey, 0) == XK_Escape) break;
    if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == close) break;
  }
  image->data = nullptr;  // cairo's
  XDestroyImage(image);
  XFreeGC(d, gc);
  cairo_surface_destroy(frame);
  XCloseDisplay(d);
  return 0;
}
