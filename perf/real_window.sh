#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bench in the real window under Xvfb:
# - how long the pull up the board ("движение тела") takes, from the click until "высота" is
#   enabled, median of RUNS runs (its floor is 92 paced steps of 50 ms);
# - the CPU the program uses over IDLE_S seconds while it idles with the recording pointer bobbing.
#
#   perf/real_window.sh [BUILD_DIR] [RUNS] [IDLE_S]      (defaults: build/release, 5, 20)
#
# A small probe (built here) clicks through XTest and watches the caption of the next step's
# button in the window's pixels: grey while disabled, black once enabled.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:-$HERE/../build/release}"
RUNS="${2:-5}"
IDLE_S="${3:-20}"
BIN="$BUILD/incline-lab"
[ -x "$BIN" ] || { echo "real_window.sh: $BIN is missing" >&2; exit 2; }
for t in Xvfb g++ pkg-config; do
  command -v "$t" >/dev/null || { echo "real_window.sh: $t is not installed" >&2; exit 2; }
done
TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-step.XXXXXX")"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT

cat >"$TMP/probe.cpp" <<'EOF'
// step-probe [--idle SECONDS] PROGRAM: prints pull_ms=... for one run of PROGRAM, and with
// --idle the CPU it then uses while idling on the bench, as idle_cpu_pct=... of one core.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static double nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Darkest channel value in a client rectangle: black caption text means the button is enabled.
static int darkest(Display* d, Window w, int x, int y, int cw, int ch) {
  XImage* im = XGetImage(d, w, x, y, cw, ch, AllPlanes, ZPixmap);
  if (!im) return 255;
  int m = 255;
  for (int j = 0; j < ch; ++j)
    for (int i = 0; i < cw; ++i) {
      unsigned long p = XGetPixel(im, i, j);
      int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      m = std::min(m, std::min(r, std::min(g, b)));
    }
  XDestroyImage(im);
  return m;
}

// A click at client coordinates, straight through the XTest extension.
static void click(Display* d, Window w, int x, int y) {
  int rx, ry;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

static void waitEnabled(Display* d, Window w, int x, int y, int cw, int ch) {
  double until = nowMs() + 20000;
  while (darkest(d, w, x, y, cw, ch) > 0x50) {
    if (nowMs() > until) std::exit(4);
    usleep(2000);
  }
}

static long cpuTicks(pid_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return 0;
  char buf[1024];
  std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');
  long utime = 0, stime = 0;
  // Fields after the command: state is field 3, utime 14, stime 15.
  if (p) std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime);
  return utime + stime;
}

int main(int argc, char** argv) {
  int idle = 0, a = 1;
  if (argc > 2 && !std::strcmp(argv[1], "--idle")) idle = std::atoi(argv[2]), a = 3;
  if (argc <= a) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  pid_t pid = fork();
  if (pid == 0) {
    execv(argv[a], argv + a);
    _exit(127);
  }
  Window w = 0;
  while (!w) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect) w = e.xmap.window;
  }
  usleep(300000);
  // Client coordinates: the bench page lies at (8, 8).
  click(d, w, 412 + 95, 620 + 14);                         // задание
  waitEnabled(d, w, 8 + 1216 + 4, 8 + 190 + 4, 150, 20);  // the bench is shown: вес бруска
  click(d, w, 8 + 1216 + 80, 8 + 190 + 14);                // вес бруска
  usleep(200000);
  waitEnabled(d, w, 8 + 16 + 4, 8 + 70 + 4, 200, 20);   // движение тела
  double t0 = nowMs();
  click(d, w, 8 + 16 + 104, 8 + 70 + 14);                  // движение тела
  waitEnabled(d, w, 8 + 16 + 4, 8 + 100 + 4, 200, 20);  // высота
  double t1 = nowMs();
  std::printf("pull_ms=%.1f", t1 - t0);
  if (idle > 0) {
    usleep(500000);
    long c0 = cpuTicks(pid);
    double s0 = nowMs();
    sleep(idle);
    long c1 = cpuTicks(pid);
    double s1 = nowMs();
    std::printf(" idle_cpu_pct=%.3f", (c1 - c0) * 1000.0 / sysconf(_SC_CLK_TCK) / (s1 - s0) * 100);
  }
  std::printf("\n");
  kill(pid, SIGTERM);
  int status;
  waitpid(pid, &status, 0);
  return 0;
}
EOF
g++ -O2 -o "$TMP/probe" "$TMP/probe.cpp" $(pkg-config --cflags --libs x11 xtst) || exit 2

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$TMP/displayfd" >"$TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$TMP/displayfd" ] && break; sleep 0.05; done
[ -s "$TMP/displayfd" ] || { echo "real_window.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n 1 "$TMP/displayfd")"
unset WAYLAND_DISPLAY

for _ in $(seq "$RUNS"); do "$TMP/probe" "$BIN" >>"$TMP/runs" || { echo "real_window.sh: a run failed" >&2; exit 1; }; done
"$TMP/probe" --idle "$IDLE_S" "$BIN" >"$TMP/idle" || { echo "real_window.sh: the idle run failed" >&2; exit 1; }
echo "the pull up the board, click to \"высота\" enabled, $RUNS runs (ms):"
sed -n 's/pull_ms=//p' "$TMP/runs" | sort -n | tr '\n' ' '
echo
sed -n 's/pull_ms=//p' "$TMP/runs" | sort -n | awk '{v[NR] = $1} END {printf "  median %.1f ms (floor 4600 ms)\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
echo "idle on the bench with the pointer bobbing, over $IDLE_S s: $(sed -n 's/.*idle_cpu_pct=//p' "$TMP/idle")% of one core"
