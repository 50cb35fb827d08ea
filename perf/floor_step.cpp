// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a paced step of the pull up the board: the least a plain Xlib + pixman program
// does for the same pixels. It takes the bench's pictures as the program draws them (headless,
// before the clock starts) and, for each of the pull's 92 steps, the two rectangles the program
// repaints (where the block and the dynamometer were and are) and the pictures under them in
// the order the program paints them. Then, in a window of its own under the X server, each step
// waits 50 ms for its deadline (taking what the server sends meanwhile), fills the rectangles
// with the page's colour, blends the pictures into them in a shared-memory buffer and puts
// them, the last with a report of its reading, and flushes: no widget, no cairo, no layout.
// The group box's frame, the shapes and the labels that the program also paints there are
// left out, so the floor is below the program's own work.
// With --bob it is the floor of the bobbing recording pointer instead: at each of the pointer's
// frame intervals it wakes and puts the pointer's rectangle through the socket, as the program
// puts a frame it has kept.
//   floor-step [RUNS]      prints "step_cpu_ms=..." for each run: the CPU of the 92 steps and
//                          of the waits between them (the scheduler's count), over 92
//   floor-step --bob S     prints "bob_cpu_ms=... bob_ticks=..." for S seconds of bobbing
// Built as its own target, floor-step; perf/real_window.sh runs it beside incline-lab.
#include <cairo.h>
#include <pixman.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "app/unit1.h"
#include "lab_window.h"
#include "platform/headless/headless_backend.h"
#include "ui/image.h"
#include "ui/rx_gif_animator.h"

// Last: its macros (None, Bool, Cursor) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

constexpr int kSteps = 92;
constexpr int kSleepMs = 50;

double nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double threadCpuMs() {
  std::ifstream f("/proc/thread-self/schedstat");
  double ns = 0;
  f >> ns;
  return ns / 1e6;
}

struct Layer {
  pixman_image_t* image;
  int x, y;
};

struct Step {
  ui::Rect rects[2];
  std::vector<Layer> layers;  // in the order they are painted
};

pixman_image_t* imageOf(const ui::TImage& c) {
  cairo_surface_t* s = c.picture().surfaceFor(c.shownAs());
  cairo_surface_flush(s);
  const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  return pixman_image_create_bits(alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, cairo_image_surface_get_width(s),
                                  cairo_image_surface_get_height(s),
                                  reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)),
                                  cairo_image_surface_get_stride(s));
}

// The pull as the program does it: its steps' rectangles and what lies in them.
std::vector<Step> pullSteps(TmainForm& f) {
  f.Btn_exp1->Click();
  f.Img_din->SetVisible(true);
  // The bench's pictures, in the order the page paints them (its declared order).
  const ui::TImage* bench[] = {f.Image4, f.Image5,     f.Img_pruz, f.Img_ukaz, f.Img_brus,    f.Image6,
                               f.Image7, f.Img_brus_n, f.Img_lin,  f.Image9,   f.Img_lin_kor, f.Img_din};
  std::vector<std::pair<const ui::TImage*, pixman_image_t*>> images;
  for (const ui::TImage* c : bench)
    if (c && !c->picture().isNull()) images.emplace_back(c, imageOf(*c));
  std::vector<Step> steps;
  int c = 0;
  for (int i = 0; i < kSteps; ++i) {
    const ui::Rect dyn = f.Img_din->visibleClientRect(), block = f.Img_brus_n->visibleClientRect();
    perf::movePullOneStep(f, c);
    Step s{{dyn.united(f.Img_din->visibleClientRect()), block.united(f.Img_brus_n->visibleClientRect())}, {}};
    for (const auto& [control, image] : images) {
      if (!control->Visible()) continue;
      const ui::Rect r = control->visibleClientRect();
      if (!r.intersected(s.rects[0]).empty() || !r.intersected(s.rects[1]).empty()) {
        const ui::Point o = control->clientOrigin();
        s.layers.push_back({image, o.x, o.y});
      }
    }
    steps.push_back(std::move(s));
  }
  return steps;
}

// Until `until`, taking what the server sends meanwhile (the reports that it has read a put).
void waitUntil(Display* d, double until) {
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
    }
    const double left = until - nowMs();
    if (left <= 0) return;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left) + 1);
  }
}

int bob(Display* d, Window w, GC gc, const ui::TRxGIFAnimator& pointer, int seconds) {
  // Where it bobs once the block is weighed (it is hidden before).
  const ui::Point o = pointer.clientOrigin();
  const ui::Rect r{o.x, o.y, pointer.Width(), pointer.Height()};
  std::vector<uint32_t> pixels(static_cast<std::size_t>(r.w) * r.h);
  XImage* im = XCreateImage(d, DefaultVisual(d, DefaultScreen(d)), 24, ZPixmap, 0,
                            reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(r.w),
                            static_cast<unsigned>(r.h), 32, r.w * 4);
  const double cpu0 = threadCpuMs(), end = nowMs() + seconds * 1000.0;
  int ticks = 0;
  for (int frame = 0; nowMs() < end; frame = (frame + 1) % std::max(pointer.FrameCount(), 1), ++ticks) {
    waitUntil(d, nowMs() + pointer.Image().intervalMs(frame).value_or(100));
    std::fill(pixels.begin(), pixels.end(), 0x203040u * static_cast<uint32_t>(frame));
    XPutImage(d, w, gc, im, 0, 0, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    XFlush(d);
  }
  std::printf("bob_cpu_ms=%.1f bob_ticks=%d\n", threadCpuMs() - cpu0, ticks);
  im->data = nullptr;
  XDestroyImage(im);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool bobbing = argc > 2 && std::strcmp(argv[1], "--bob") == 0;
  const int runs = !bobbing && argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  platform::HeadlessBackend headless;
  perf::LabWindow lab{headless};
  TmainForm& f = *mainForm;
  const int width = f.ClientWidth(), height = f.ClientHeight();
  const ui::Color page = f.GB2->Color();
  const pixman_color_t ground{static_cast<uint16_t>(ui::redOf(page) * 257),
                              static_cast<uint16_t>(ui::greenOf(page) * 257),
                              static_cast<uint16_t>(ui::blueOf(page) * 257), 0xFFFF};
  const std::vector<Step> steps = pullSteps(f);

  Display* d = XOpenDisplay(nullptr);
  if (!d || !XShmQueryExtension(d)) {
    std::fprintf(stderr, "floor-step: no X display with MIT-SHM\n");
    return 2;
  }
  const int screen = DefaultScreen(d);
  Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0xFFFFFF);
  XMapWindow(d, w);
  GC gc = XCreateGC(d, w, 0, nullptr);
  if (bobbing) return bob(d, w, gc, *f.Rx_zapis, std::max(1, std::atoi(argv[2])));
  // The program's buffer: a quarter of a megapixel shared with the server.
  constexpr unsigned kPixels = 256 * 1024;
  XShmSegmentInfo info{};
  XImage* im = XShmCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, nullptr, &info, kPixels, 1);
  info.shmid = shmget(IPC_PRIVATE, kPixels * 4, IPC_CREAT | 0600);
  info.shmaddr = im->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
  info.readOnly = False;
  XShmAttach(d, &info);
  XSync(d, False);
  shmctl(info.shmid, IPC_RMID, nullptr);
  auto* buffer = reinterpret_cast<uint32_t*>(info.shmaddr);

  for (int run = 0; run < runs; ++run) {
    // All of it, the wake-ups for the deadlines and for the server's reports too, as the
    // program's figure counts them.
    const double cpu0 = threadCpuMs();
    for (const Step& s : steps) {
      waitUntil(d, nowMs() + kSleepMs);
      std::size_t used = 0;
      for (int i = 0; i < 2; ++i) {
        const ui::Rect& r = s.rects[i];
        uint32_t* part = buffer + used;
        used += static_cast<std::size_t>(r.w) * r.h;
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, r.w, r.h, part, r.w * 4);
        const pixman_box32_t all{0, 0, r.w, r.h};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, dst, &ground, 1, &all);
        for (const Layer& l : s.layers)
          pixman_image_composite32(PIXMAN_OP_OVER, l.image, nullptr, dst, r.x - l.x, r.y - l.y, 0, 0, 0, 0,
                                   r.w, r.h);
        pixman_image_unref(dst);
        im->data = reinterpret_cast<char*>(part);
        im->width = r.w;
        im->height = r.h;
        im->bytes_per_line = r.w * 4;
        XShmPutImage(d, w, gc, im, 0, 0, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                     i == 1);
      }
      XFlush(d);
    }
    std::printf("step_cpu_ms=%.3f\n", (threadCpuMs() - cpu0) / kSteps);
  }
  im->data = nullptr;
  XShmDetach(d, &info);
  XDestroyImage(im);
  XCloseDisplay(d);
  return 0;
}
