// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/x11_present.h"

#include "platform/sdl/xrandr_mode.h"

#ifdef INCLINE_HAVE_XRANDR

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

namespace platform {

namespace {

bool gXError = false;
int noteXError(Display*, XErrorEvent*) {
  gXError = true;
  return 0;
}

}  // namespace

struct X11Presenter::Impl {
  Display* dpy = nullptr;  // a connection of our own: waiting on it never touches SDL's events
  Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool attached = false;
  int completionType = 0;
  int pending = 0;  // puts whose completion the server has not reported yet

  ~Impl() {
    if (attached) {
      XShmDetach(dpy, &shm);
      XSync(dpy, False);
    }
    if (image) {
      image->data = nullptr;
      XDestroyImage(image);
    }
    if (shm.shmaddr && shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm.shmaddr);
    if (gc) XFreeGC(dpy, gc);
    if (dpy) XCloseDisplay(dpy);
  }
};

std::unique_ptr<X11Presenter> X11Presenter::create(SDL_Window* sdlWindow, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  Window window = x11WindowOf(sdlWindow);
  if (!window) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->dpy = XOpenDisplay(nullptr);
  if (!impl->dpy || !XShmQueryExtension(impl->dpy)) return nullptr;
  impl->window = window;
  XWindowAttributes a;
  if (!XGetWindowAttributes(impl->dpy, window, &a) || (a.depth != 24 && a.depth != 32) || !a.visual ||
      a.visual->red_mask != 0xFF0000 || a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
    return nullptr;
  impl->image = XShmCreateImage(impl->dpy, a.visual, a.depth, ZPixmap, nullptr, &impl->shm, width, height);
  if (!impl->image || impl->image->bits_per_pixel != 32) return nullptr;
  impl->shm.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(impl->image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (impl->shm.shmid < 0) return nullptr;
  impl->shm.shmaddr = static_cast<char*>(shmat(impl->shm.shmid, nullptr, 0));
  // Marked for removal at once: it goes when the last of us and the server lets go.
  shmctl(impl->shm.shmid, IPC_RMID, nullptr);
  if (impl->shm.shmaddr == reinterpret_cast<char*>(-1)) return nullptr;
  impl->image->data = impl->shm.shmaddr;
  impl->shm.readOnly = False;
  // A server on another machine cannot attach: that is an error, not a crash.
  gXError = false;
  XSync(impl->dpy, False);
  auto previous = XSetErrorHandler(noteXError);
  XShmAttach(impl->dpy, &impl->shm);
  XSync(impl->dpy, False);
  XSetErrorHandler(previous);
  if (gXError) return nullptr;
  impl->attached = true;
  impl->completionType = XShmGetEventBase(impl->dpy) + ShmCompletion;
  impl->gc = XCreateGC(impl->dpy, window, 0, nullptr);
  if (!impl->gc) return nullptr;
  return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(impl)));
}

X11Presenter::X11Presenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Presenter::~X11Presenter() = default;

int X11Presenter::width() const { return impl_->image->width; }
int X11Presenter::height() const { return impl_->image->height; }

std::uint32_t* X11Presenter::pixels(int& stride) {
  // Each put reports its completion; by the next frame those reports are long in the socket,
  // so this reads them without a round trip to the server.
  while (impl_->pending > 0) {
    XEvent e;
    XNextEvent(impl_->dpy, &e);
    if (e.type == impl_->completionType) --impl_->pending;
  }
  stride = impl_->image->bytes_per_line;
  return reinterpret_cast<std::uint32_t*>(impl_->image->data);
}

void X11Presenter::put(const Rect* rects, int count) {
  const int w = width(), h = height();
  for (int i = 0; i < count; ++i) {
    int x0 = std::max(rects[i].x, 0), y0 = std::max(rects[i].y, 0);
    int x1 = std::min(rects[i].x + rects[i].w, w), y1 = std::min(rects[i].y + rects[i].h, h);
    if (x1 <= x0 || y1 <= y0) continue;
    XShmPutImage(impl_->dpy, impl_->window, impl_->gc, impl_->image, x0, y0, x0, y0, x1 - x0, y1 - y0, True);
    ++impl_->pending;
  }
  XFlush(impl_->dpy);
}

}  // namespace platform

#else

namespace platform {

struct X11Presenter::Impl {};
std::unique_ptr<X11Presenter> X11Presenter::create(SDL_Window*, int, int) { return nullptr; }
X11Presenter::X11Presenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Presenter::~X11Presenter() = default;
int X11Presenter::width() const { return 0; }
int X11Presenter::height() const { return 0; }
std::uint32_t* X11Presenter::pixels(int& stride) {
  stride = 0;
  return nullptr;
}
void X11Presenter::put(const Rect*, int) {}

}  // namespace platform

#endif
