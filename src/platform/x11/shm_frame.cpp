// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/shm_frame.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>

namespace platform::x11 {

namespace {

// How long a put may take to be reported before we stop waiting for it: the server has not
// read a frame for that long only when something is wrong, and then a torn frame is the least
// of it.
constexpr std::uint64_t kCompletionWaitMs = 1000;

// The buffer holds a quarter of a megapixel: a paced step's repaint many times over, while a
// whole frame goes out in a few bands.
constexpr std::size_t kBufferPixels = 256 * 1024;

// Rectangles up to this many pixels go through the socket: copied into the request, they need
// no report that the server has read them, and that report would wake us once more each time
// (the bobbing recording pointer's 42 x 38). Larger ones cost more to copy than the report.
constexpr long kSocketPutPixels = 4096;

Bool isCompletion(Display*, XEvent* e, XPointer type) {
  return e->type == static_cast<int>(reinterpret_cast<std::intptr_t>(type));
}

}  // namespace

struct WindowFrame::Shared {
  XShmSegmentInfo info{};
  bool mapped() const { return info.shmaddr && info.shmaddr != reinterpret_cast<char*>(-1); }
};

WindowFrame::WindowFrame() : shm_(std::make_unique<Shared>()) {}

std::unique_ptr<WindowFrame> WindowFrame::create(Display* d, Window w, Visual* visual, int depth, Size size,
                                                 bool whole) {
  if (size.w <= 0 || size.h <= 0 || (depth != 24 && depth != 32) || !visual || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
    return nullptr;
  std::unique_ptr<WindowFrame> f(new WindowFrame());
  f->dpy_ = d;
  f->window_ = w;
  f->gc_ = XCreateGC(d, w, 0, nullptr);
  // At least a row of the window, at most the whole of it.
  const std::size_t pixels = static_cast<std::size_t>(size.w) * size.h;
  f->client_ = size;
  f->whole_ = whole;
  f->capacity_ = whole ? pixels : std::min(pixels, std::max(kBufferPixels, static_cast<std::size_t>(size.w)));
  // The image's size changes with every part put; the buffer is one long row of pixels.
  const unsigned length = static_cast<unsigned>(f->capacity_);
  if (XShmQueryExtension(d)) {
    f->image_ =
        XShmCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &f->shm_->info, length, 1);
    if (f->image_ && f->image_->bits_per_pixel == 32) {
      f->shm_->info.shmid = shmget(IPC_PRIVATE, f->capacity_ * 4, IPC_CREAT | 0600);
      if (f->shm_->info.shmid >= 0) {
        f->shm_->info.shmaddr = static_cast<char*>(shmat(f->shm_->info.shmid, nullptr, 0));
        // Marked for removal at once: it goes when the last of us and the server lets go.
        shmctl(f->shm_->info.shmid, IPC_RMID, nullptr);
      }
      if (f->shm_->info.shmid >= 0 && f->shm_->mapped()) {
        f->image_->data = f->shm_->info.shmaddr;
        f->shm_->info.readOnly = False;
        // A server on another machine cannot attach: that is an error, not a crash.
        const unsigned long errorsBefore = xErrorCount();
        XShmAttach(d, &f->shm_->info);
        XSync(d, False);
        f->attached_ = xErrorCount() == errorsBefore;
        if (f->attached_) f->completionType_ = XShmGetEventBase(d) + ShmCompletion;
      }
    }
    if (!f->attached_) {
      if (f->image_) {
        f->image_->data = nullptr;
        XDestroyImage(f->image_);
        f->image_ = nullptr;
      }
      if (f->shm_->mapped()) shmdt(f->shm_->info.shmaddr);
      f->shm_->info = {};
    }
  }
  if (f->attached_) {
    f->buffer_ = reinterpret_cast<std::uint32_t*>(f->shm_->info.shmaddr);
  } else {
    f->own_.assign(f->capacity_, 0);
    f->buffer_ = f->own_.data();
    f->image_ =
        XCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, 0, reinterpret_cast<char*>(f->buffer_),
                     length, 1, 32, static_cast<int>(length) * 4);
    if (!f->image_ || f->image_->bits_per_pixel != 32) return nullptr;
  }
  return f;
}

WindowFrame::~WindowFrame() {
  if (attached_) {
    XShmDetach(dpy_, &shm_->info);
    XSync(dpy_, False);
  }
  if (image_) {
    image_->data = nullptr;  // ours, not Xlib's to free
    XDestroyImage(image_);
  }
  if (shm_->mapped()) shmdt(shm_->info.shmaddr);
  if (gc_) XFreeGC(dpy_, gc_);
}

void WindowFrame::waitForReads() {
  if (pending_ > 0) {
    const std::uint64_t until = monotonicMs() + kCompletionWaitMs;
    XEvent e;
    while (pending_ > 0 &&
           waitForEvent(dpy_, &e, isCompletion,
                        reinterpret_cast<XPointer>(static_cast<std::intptr_t>(completionType_)), until))
      --pending_;
    pending_ = 0;
  }
  used_ = 0;
}

Frame WindowFrame::acquire(const Rect& area0) {
  const Rect area = whole_ ? Rect{0, 0, client_.w, client_.h} : area0;
  if (whole_) {
    waitForReads();
    parts_.clear();
  }
  if (area.w <= 0 || area.h <= 0 || static_cast<std::size_t>(area.w) > capacity_) return {};
  if (pending_ == 0 && parts_.empty()) used_ = 0;  // the server has read every put
  const std::size_t width = static_cast<std::size_t>(area.w);
  std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(area.h), (capacity_ - used_) / width);
  if (rows == 0 || (rows < static_cast<std::size_t>(area.h) && used_ > 0)) {
    if (!parts_.empty()) return {};  // those go out first
    waitForReads();
    rows = std::min<std::size_t>(static_cast<std::size_t>(area.h), capacity_ / width);
  }
  Frame part;
  part.pixels = buffer_ + used_;
  part.stride = area.w * 4;
  part.size = {area.w, static_cast<int>(rows)};
  part.origin = {area.x, area.y};
  used_ += width * rows;
  parts_.push_back(part);
  return part;
}

void WindowFrame::put(const Rect* rects, int count) {
  struct Put {
    const Frame* part;
    Rect r;
  };
  std::vector<Put> puts;
  for (int i = 0; !gone_ && i < count; ++i) {
    // From the last part that holds it whole (a part handed out and then not used for what it
    // was asked for holds nothing composed), else clipped to the last that has any of it.
    const Rect& r = rects[i];
    const Frame* from = nullptr;
    for (auto p = parts_.rbegin(); p != parts_.rend() && !from; ++p)
      if (p->rect().intersected(r) == r) from = &*p;
    for (auto p = parts_.rbegin(); p != parts_.rend() && !from; ++p)
      if (!p->rect().intersected(r).empty()) from = &*p;
    if (from && !r.empty()) puts.push_back({from, r.intersected(from->rect())});
  }
  auto viaShared = [&](const Rect& r) {
    return attached_ && static_cast<long>(r.w) * r.h > kSocketPutPixels;
  };
  // The server reads puts in order: the report that it has read the last shared one of them
  // says it has read them all.
  std::size_t lastShared = puts.size();
  for (std::size_t i = 0; i < puts.size(); ++i)
    if (viaShared(puts[i].r)) lastShared = i;
  for (std::size_t i = 0; i < puts.size(); ++i) {
    const Frame& part = *puts[i].part;
    const Rect& r = puts[i].r;
    // The image is the part as it lies in the buffer.
    image_->data = reinterpret_cast<char*>(part.pixels);
    image_->width = part.size.w;
    image_->height = part.size.h;
    image_->bytes_per_line = part.stride;
    const int sx = r.x - part.origin.x, sy = r.y - part.origin.y;
    if (viaShared(r)) {
      XShmPutImage(dpy_, window_, gc_, image_, sx, sy, r.x, r.y, static_cast<unsigned>(r.w),
                   static_cast<unsigned>(r.h), i == lastShared);
      if (i == lastShared) ++pending_;
    } else {
      XPutImage(dpy_, window_, gc_, image_, sx, sy, r.x, r.y, static_cast<unsigned>(r.w),
                static_cast<unsigned>(r.h));
    }
  }
  parts_.clear();
}

bool WindowFrame::take(const XEvent& e) {
  if (completionType_ < 0 || e.type != completionType_) return false;
  if (pending_ > 0) --pending_;
  return true;
}

}  // namespace platform::x11
