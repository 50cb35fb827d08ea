// SPDX-License-Identifier: GPL-3.0-or-later
// The measuring probe of perf/startup.sh and perf/real_window.sh: runs a program in the X server
// of $DISPLAY and watches it from outside, through the server, as a pupil would see it.
//
//   perf-probe startup --expect FRAME.png [--idle SECONDS] PROGRAM [ARGS...]
//     map_ms=... frame_ms=... [idle_cpu_ms=... idle_wakeups=...] hwm_kb=... exit=...
//   Exec to the window's mapping and to its first complete frame: four lines across the window
//   (two rows, two columns) read back until they show FRAME.png on white. Then, with --idle, the
//   CPU time and the wake-ups (context switches of all its threads) while nothing changes.
//
//   perf-probe bench [--idle SECONDS] PROGRAM [ARGS...]
//     [hidden_cpu_ms=... hidden_wakeups=... bobbing_cpu_ms=... bobbing_wakeups=...
//      other_page_cpu_ms=... other_page_wakeups=...] pull_ms=... pull_cpu_ms=... exit=...
//   Clicks through incline-lab's bench with XTest: the bench before the weighing (the recording
//   pointer hidden), the weighing, the bench with the pointer bobbing; then the pull up the board
//   from its click until "высота" is enabled (its caption turns black), with the CPU it took;
//   then, with --idle, the procedure page while the pointer would bob on the hidden bench.
//
//   perf-probe sleeps COUNT MS
//     sleeps_ms=...
//   What COUNT sleeps of MS milliseconds take here, for the pull's floor.
//
// Every wait gives up after a timeout (status 4), so a program that never shows its frame does
// not hang the script.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kTimeoutMs = 20000;

double nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

[[noreturn]] void giveUp(const char* what) {
  std::printf("timeout=%s\n", what);
  std::fflush(stdout);
  std::exit(4);
}

// Calls `each` with the /proc directory of every thread of the process.
template <class Each>
void forEachThread(pid_t pid, Each each) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') each(dir + "/" + e->d_name);
    closedir(d);
  }
}

// CPU time of every thread, in milliseconds, as the scheduler counts it (to the nanosecond, where
// /proc/PID/stat's utime and stime are sampled at the clock's ticks, 10 ms apart).
double cpuMs(pid_t pid) {
  double ns = 0;
  forEachThread(pid, [&](const std::string& task) {
    std::ifstream f(task + "/schedstat");
    double runNs = 0;
    if (f >> runNs) ns += runNs;
  });
  return ns / 1e6;
}

long statusValue(const std::string& file, const char* key) {
  std::ifstream f(file);
  for (std::string line; std::getline(f, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return 0;
}

// Context switches of every thread: each wake-up of a thread that then sleeps again is one.
long wakeups(pid_t pid) {
  long n = 0;
  forEachThread(pid, [&](const std::string& task) {
    n += statusValue(task + "/status", "voluntary_ctxt_switches:") +
         statusValue(task + "/status", "nonvoluntary_ctxt_switches:");
  });
  return n;
}

struct Idle {
  double cpuMs;
  long wakeups;
};

Idle idleFor(pid_t pid, int seconds) {
  const double c0 = cpuMs(pid);
  const long w0 = wakeups(pid);
  sleep(static_cast<unsigned>(seconds));
  return {cpuMs(pid) - c0, wakeups(pid) - w0};
}

pid_t launch(char** argv) {
  pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  return pid;
}

// The first top-level window mapped from now on (with SubstructureNotify selected on the root).
Window awaitMap(Display* d) {
  const double until = nowMs() + kTimeoutMs;
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(d) && !e.xmap.override_redirect)
        return e.xmap.window;
    }
    if (nowMs() > until) giveUp("map");
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 100);
  }
}

int finish(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --- startup ---

struct Line {
  int x, y, w, h;
  std::vector<std::uint32_t> want;
};

// The expected frame along four lines: the picture at the top left of a white window.
std::vector<Line> expectedLines(cairo_surface_t* pic, int w, int h) {
  const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(pic));
  const int pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
  const int stride = cairo_image_surface_get_stride(pic) / 4;
  // Rows through the title and the navigation bar, columns through the picture and the middle.
  std::vector<Line> lines = {
      {0, h / 5, w, 1, {}}, {0, h * 88 / 100, w, 1, {}}, {w / 10, 0, 1, h, {}}, {w / 2, 0, 1, h, {}}};
  for (Line& l : lines)
    for (int y = l.y; y < l.y + l.h; ++y)
      for (int x = l.x; x < l.x + l.w; ++x)
        l.want.push_back(x < pw && y < ph ? px[y * stride + x] & 0xFFFFFF : 0xFFFFFF);
  return lines;
}

// Whether the window shows the line, but for a few pixels (a focus rectangle, say).
bool shows(Display* d, Window w, const Line& l) {
  XImage* im =
      XGetImage(d, w, l.x, l.y, static_cast<unsigned>(l.w), static_cast<unsigned>(l.h), AllPlanes, ZPixmap);
  if (!im) return false;
  std::size_t same = 0, i = 0;
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x, ++i) same += (XGetPixel(im, x, y) & 0xFFFFFF) == l.want[i];
  XDestroyImage(im);
  return same * 1000 >= l.want.size() * 995;
}

int startup(const char* expect, int idle, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  // Read before the clock starts.
  cairo_surface_t* pic = cairo_image_surface_create_from_png(expect);
  if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "perf-probe: cannot read %s\n", expect);
    return 2;
  }
  cairo_surface_flush(pic);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const double t0 = nowMs();
  const pid_t pid = launch(argv);
  const Window w = awaitMap(d);
  const double tMap = nowMs();
  XWindowAttributes a;
  XGetWindowAttributes(d, w, &a);
  const std::vector<Line> lines = expectedLines(pic, a.width, a.height);
  const double until = nowMs() + kTimeoutMs;
  while (!std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return shows(d, w, l); })) {
    if (nowMs() > until) {
      finish(pid);
      giveUp("frame");
    }
    usleep(500);
  }
  const double tFrame = nowMs();
  std::printf("map_ms=%.1f frame_ms=%.1f", tMap - t0, tFrame - t0);
  if (idle > 0) {
    usleep(500000);  // the other pages' pictures are drawn just after the first frame
    Idle i = idleFor(pid, idle);
    std::printf(" idle_cpu_ms=%.1f idle_wakeups=%ld", i.cpuMs, i.wakeups);
  }
  const long hwm = statusValue("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
  std::printf(" hwm_kb=%ld exit=%d\n", hwm, finish(pid));
  cairo_surface_destroy(pic);
  return 0;
}

// --- bench ---

// Darkest channel value in a client rectangle: black caption text means the button is enabled.
int darkest(Display* d, Window w, int x, int y, int cw, int ch) {
  XImage* im =
      XGetImage(d, w, x, y, static_cast<unsigned>(cw), static_cast<unsigned>(ch), AllPlanes, ZPixmap);
  if (!im) return 255;
  int m = 255;
  for (int j = 0; j < ch; ++j)
    for (int i = 0; i < cw; ++i) {
      unsigned long p = XGetPixel(im, i, j);
      m = std::min({m, static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                    static_cast<int>(p & 255)});
    }
  XDestroyImage(im);
  return m;
}

void click(Display* d, Window w, int x, int y) {
  int rx, ry;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

// A step button of the bench, by its place on the page (the page lies at 8, 8).
struct StepButton {
  int left, top, width;
  const char* name;
};
constexpr StepButton kWeigh{1216, 190, 160, "вес бруска"};
constexpr StepButton kPull{16, 70, 209, "движение тела"};
constexpr StepButton kHeight{16, 100, 209, "высота"};

void awaitEnabled(Display* d, Window w, const StepButton& b) {
  const double until = nowMs() + kTimeoutMs;
  while (darkest(d, w, 8 + b.left + 4, 8 + b.top + 4, b.width - 8, 20) > 0x50) {
    if (nowMs() > until) giveUp(b.name);
    usleep(1000);
  }
}

void press(Display* d, Window w, const StepButton& b) {
  click(d, w, 8 + b.left + b.width / 2, 8 + b.top + 14);
}

// The navigation bar's buttons, by their left edge (all 190 wide, at client y 620).
void navigate(Display* d, Window w, int left) { click(d, w, left + 95, 634); }
constexpr int kProcedureButton = 212, kBenchButton = 412;

int bench(int idle, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const pid_t pid = launch(argv);
  const Window w = awaitMap(d);
  usleep(300000);
  navigate(d, w, kBenchButton);
  awaitEnabled(d, w, kWeigh);
  if (idle > 0) {
    usleep(300000);
    Idle i = idleFor(pid, idle);
    std::printf("hidden_cpu_ms=%.1f hidden_wakeups=%ld ", i.cpuMs, i.wakeups);
  }
  press(d, w, kWeigh);
  usleep(200000);
  awaitEnabled(d, w, kPull);
  if (idle > 0) {
    usleep(300000);
    Idle i = idleFor(pid, idle);
    std::printf("bobbing_cpu_ms=%.1f bobbing_wakeups=%ld ", i.cpuMs, i.wakeups);
  }
  const double c0 = cpuMs(pid);
  const double t0 = nowMs();
  press(d, w, kPull);
  awaitEnabled(d, w, kHeight);
  const double t1 = nowMs();
  const double pullCpu = cpuMs(pid) - c0;
  if (idle > 0) {
    navigate(d, w, kProcedureButton);
    usleep(500000);
    Idle i = idleFor(pid, idle);
    std::printf("other_page_cpu_ms=%.1f other_page_wakeups=%ld ", i.cpuMs, i.wakeups);
  }
  std::printf("pull_ms=%.1f pull_cpu_ms=%.1f exit=%d\n", t1 - t0, pullCpu, finish(pid));
  return 0;
}

}  // namespace

// What COUNT sleeps of MS milliseconds take on this machine, one after another: a sleep is never
// exactly its length, and a paced step's sleep takes what the machine gives it.
int sleeps(int count, int ms) {
  const double t0 = nowMs();
  for (int k = 0; k < count; ++k) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) == -1 && errno == EINTR) {
    }
  }
  std::printf("sleeps_ms=%.1f\n", nowMs() - t0);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && !std::strcmp(argv[1], "sleeps")) return sleeps(std::atoi(argv[2]), std::atoi(argv[3]));
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: perf-probe startup --expect FRAME.png [--idle S] PROGRAM [ARGS...]\n"
                 "       perf-probe bench [--idle S] PROGRAM [ARGS...]\n"
                 "       perf-probe sleeps COUNT MS\n");
    return 2;
  }
  const std::string mode = argv[1];
  const char* expect = nullptr;
  int idle = 0, i = 2;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (!std::strcmp(argv[i], "--expect")) expect = argv[i + 1];
    if (!std::strcmp(argv[i], "--idle")) idle = std::atoi(argv[i + 1]);
  }
  if (i >= argc) return 2;
  if (mode == "startup" && expect) return startup(expect, idle, argv + i);
  if (mode == "bench") return bench(idle, argv + i);
  std::fprintf(stderr, "perf-probe: unknown mode or missing --expect\n");
  return 2;
}
