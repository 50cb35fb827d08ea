// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up: the least a plain Xlib + cairo program does to put incline-lab's first
// frame on the screen. It opens a window of the program's size, draws the frame's picture (the
// scripted runner's `shot` of the title page) on white with cairo into an image and puts that
// into the window. The picture comes from the PNG itself (decoding it is the drawing work), or
// from a raw dump of its pixels made beforehand (then only the copy is left). Esc, the close box
// or SIGTERM ends it.
//   floor-window FRAME.png|FRAME.raw WIDTH HEIGHT      (the size of the window, the program's)
//   floor-window --dump FRAME.png FRAME.raw            (the raw dump: width, height, XRGB rows)
// Built as its own target, floor-window; perf/startup.sh runs it beside incline-lab.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool endsWith(const char* s, const char* tail) {
  const std::size_t n = std::strlen(s), m = std::strlen(tail);
  return n >= m && std::strcmp(s + n - m, tail) == 0;
}

// The picture of a raw dump, its pixels left in the mapped file.
cairo_surface_t* mapRaw(const char* path) {
  const int fd = open(path, O_RDONLY);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < 8) return nullptr;
  void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (p == MAP_FAILED) return nullptr;
  const auto* head = static_cast<const std::uint32_t*>(p);
  const int w = static_cast<int>(head[0]), h = static_cast<int>(head[1]);
  if (w <= 0 || h <= 0 || 8 + std::int64_t{w} * h * 4 > st.st_size) return nullptr;
  return cairo_image_surface_create_for_data(static_cast<unsigned char*>(p) + 8, CAIRO_FORMAT_RGB24, w, h,
                                             w * 4);
}

int dump(const char* png, const char* raw) {
  cairo_surface_t* pic = cairo_image_surface_create_from_png(png);
  if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) return 1;
  cairo_surface_flush(pic);
  const std::uint32_t size[2] = {static_cast<std::uint32_t>(cairo_image_surface_get_width(pic)),
                                 static_cast<std::uint32_t>(cairo_image_surface_get_height(pic))};
  std::FILE* out = std::fopen(raw, "wb");
  if (!out) return 1;
  std::fwrite(size, sizeof size, 1, out);
  const unsigned char* data = cairo_image_surface_get_data(pic);
  const int stride = cairo_image_surface_get_stride(pic);
  for (std::uint32_t y = 0; y < size[1]; ++y) std::fwrite(data + y * stride, 4, size[0], out);
  cairo_surface_destroy(pic);
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && !std::strcmp(argv[1], "--dump")) return dump(argv[2], argv[3]);
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: floor-window FRAME.png|FRAME.raw WIDTH HEIGHT\n"
                 "       floor-window --dump FRAME.png FRAME.raw\n");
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

  // The frame, drawn while the server maps the window.
  cairo_surface_t* pic =
      endsWith(argv[1], ".raw") ? mapRaw(argv[1]) : cairo_image_surface_create_from_png(argv[1]);
  if (!pic || cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "floor-window: cannot read %s\n", argv[1]);
    return 1;
  }
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(frame);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, pic, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(frame);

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
  cairo_surface_destroy(pic);
  XCloseDisplay(d);
  return 0;
}
