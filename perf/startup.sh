#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory and idle CPU of incline-lab under Xvfb, side by side with minimal-window (an
# SDL2 + cairo program that opens a window of the same size and draws one line of text).
#
#   perf/startup.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 21)
#
# BUILD_DIR must hold incline-lab and minimal-window (cmake --build BUILD_DIR --target incline-lab
# minimal-window). The two programs run alternately in one Xvfb of our own, so whatever slows the
# machine down slows both.
#
# exec -> first frame is measured by a small probe (built here from the source below): it
# watches the root window for the program's window to be mapped, then reads the pixel at the
# centre of the window until it turns white, the first frame being on the screen; the clock
# starts just before fork+exec. It also reads the peak resident set (VmHWM, the figure that
# /usr/bin/time -v calls "Maximum resident set size") and the CPU time used while the program
# sits idle.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:-$HERE/../build/release}"
RUNS="${2:-21}"
IDLE_S=5
BIN="$BUILD/incline-lab"
MIN="$BUILD/minimal-window"
for b in "$BIN" "$MIN"; do
  [ -x "$b" ] || { echo "startup.sh: $b is missing; build the targets incline-lab and minimal-window" >&2; exit 2; }
done
for t in Xvfb g++ pkg-config; do
  command -v "$t" >/dev/null || { echo "startup.sh: $t is not installed" >&2; exit 2; }
done

TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-perf.XXXXXX")"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT

PROBE="$BUILD/startup-probe"
cat >"$TMP/probe.cpp" <<'EOF'
// startup-probe [--idle SECONDS] PROGRAM: runs PROGRAM, prints
//   map_ms=... frame_ms=... [idle_cpu_ms=...] hwm_kb=... maxrss_kb=...
// and ends it with SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

static double nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long cpuTicks(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::istringstream in(s.substr(s.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

static long statusKb(pid_t pid, const char* key) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return -1;
}

int main(int argc, char** argv) {
  int idle = -1, i = 1;
  if (i + 1 < argc && !std::strcmp(argv[i], "--idle")) idle = std::atoi(argv[i + 1]), i += 2;
  if (i >= argc) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  double t0 = nowMs();
  pid_t pid = fork();
  if (pid == 0) {
    execv(argv[i], argv + i);
    _exit(127);
  }
  Window w = 0;
  double tMap = 0, tFrame = 0;
  while (!w) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect) w = e.xmap.window, tMap = nowMs();
  }
  XWindowAttributes a;
  XGetWindowAttributes(d, w, &a);
  for (;;) {
    XImage* im = XGetImage(d, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
    unsigned long px = im ? XGetPixel(im, 0, 0) : 0;
    if (im) XDestroyImage(im);
    if ((px & 0xFFFFFF) == 0xFFFFFF) break;
    usleep(200);
  }
  tFrame = nowMs();
  std::printf("map_ms=%.1f frame_ms=%.1f", tMap - t0, tFrame - t0);
  if (idle > 0) {
    usleep(500000);
    long c0 = cpuTicks(pid);
    sleep(idle);
    long c1 = cpuTicks(pid);
    std::printf(" idle_cpu_ms=%.0f", (c1 - c0) * 1000.0 / sysconf(_SC_CLK_TCK));
  }
  long hwm = statusKb(pid, "VmHWM:");
  kill(pid, SIGTERM);
  int status;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  std::printf(" hwm_kb=%ld maxrss_kb=%ld exit=%d\n", hwm, ru.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
EOF
if [ ! -x "$PROBE" ] || ! cmp -s "$TMP/probe.cpp" "$BUILD/startup-probe.cpp"; then
  g++ -O2 -o "$PROBE" "$TMP/probe.cpp" $(pkg-config --cflags --libs x11) || exit 2
  cp "$TMP/probe.cpp" "$BUILD/startup-probe.cpp"
fi

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$TMP/displayfd" >"$TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$TMP/displayfd" ] && break; sleep 0.05; done
[ -s "$TMP/displayfd" ] || { echo "startup.sh: Xvfb did not start" >&2; cat "$TMP/xvfb.log" >&2; exit 2; }
export DISPLAY=":$(head -n 1 "$TMP/displayfd")"
unset WAYLAND_DISPLAY

field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run of each first, not counted: the page cache and the font cache warm up.
"$PROBE" "$MIN" >/dev/null
"$PROBE" "$BIN" >/dev/null
: >"$TMP/lab" && : >"$TMP/min"
for _ in $(seq "$RUNS"); do
  "$PROBE" "$MIN" >>"$TMP/min"
  "$PROBE" "$BIN" >>"$TMP/lab"
done

lab_frame=$(field frame_ms <"$TMP/lab" | median)
min_frame=$(field frame_ms <"$TMP/min" | median)
lab_map=$(field map_ms <"$TMP/lab" | median)
min_map=$(field map_ms <"$TMP/min" | median)
echo "exec -> first frame under Xvfb, median of $RUNS runs each (ms):"
printf '  %-16s map %6.1f   first frame %6.1f   (min %s, max %s)\n' incline-lab "$lab_map" "$lab_frame" \
  "$(field frame_ms <"$TMP/lab" | sort -n | head -n 1)" "$(field frame_ms <"$TMP/lab" | sort -n | tail -n 1)"
printf '  %-16s map %6.1f   first frame %6.1f   (min %s, max %s)\n' minimal-window "$min_map" "$min_frame" \
  "$(field frame_ms <"$TMP/min" | sort -n | head -n 1)" "$(field frame_ms <"$TMP/min" | sort -n | tail -n 1)"
awk -v a="$lab_frame" -v b="$min_frame" 'BEGIN {printf "  ratio incline-lab / minimal-window: %.2f\n", a / b}'

echo "Idle for $IDLE_S s after the first frame, then SIGTERM:"
for p in "$BIN" "$MIN"; do
  r=$("$PROBE" --idle "$IDLE_S" "$p")
  printf '  %-16s CPU while idle %s ms   peak RSS %s kB (VmHWM %s kB)   exit %s\n' "$(basename "$p")" \
    "$(echo "$r" | field idle_cpu_ms)" "$(echo "$r" | field maxrss_kb)" "$(echo "$r" | field hwm_kb)" \
    "$(echo "$r" | field exit)"
done

# The same peak as /usr/bin/time -v reports it, over a run that ends by Esc.
if [ -x /usr/bin/time ] && command -v xdotool >/dev/null; then
  /usr/bin/time -v -o "$TMP/time.txt" "$BIN" >/dev/null 2>&1 &
  tp=$!
  if timeout 20 xdotool search --sync --onlyvisible --name "7 класс" >/dev/null 2>&1; then
    xdotool key Escape
  fi
  wait "$tp"
  echo "  /usr/bin/time -v incline-lab (ended by Esc): $(grep 'Maximum resident' "$TMP/time.txt" | sed 's/^[[:space:]]*//')"
fi
