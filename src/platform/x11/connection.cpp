// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/connection.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace platform::x11 {

void Atoms::intern(Display* d) {
#define INCLINE_X11_NAME(name) #name,
#define INCLINE_X11_UNDERSCORED(name) "_" #name,
  static const char* names[] = {INCLINE_X11_ATOMS(INCLINE_X11_NAME, INCLINE_X11_UNDERSCORED)};
#undef INCLINE_X11_NAME
#undef INCLINE_X11_UNDERSCORED
  constexpr int n = sizeof names / sizeof names[0];
  Atom got[n] = {};
  XInternAtoms(d, const_cast<char**>(names), n, False, got);
  Atom* field[] = {
#define INCLINE_X11_REF(name) &name,
      INCLINE_X11_ATOMS(INCLINE_X11_REF, INCLINE_X11_REF)
#undef INCLINE_X11_REF
  };
  for (int i = 0; i < n; ++i) *field[i] = got[i];
}

namespace {

std::atomic<unsigned long> errors{0};

int connectionLost(Display*) {
  static const char line[] = "incline-lab: the X server closed the connection\n";
  [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line, sizeof line - 1);
  // Nothing of the window can be reached any more; the guard gives the display back.
  _exit(1);
}

int countError(Display*, XErrorEvent*) {
  errors.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

}  // namespace

Display* openDisplay(std::string* refusal) {
  // stderr goes into a pipe for the moment of the connection; without descriptors to spare,
  // Xlib speaks for itself.
  int p[2] = {-1, -1};
  const int saved = dup(STDERR_FILENO);
  if (saved < 0 || pipe2(p, O_CLOEXEC | O_NONBLOCK) != 0 || dup2(p[1], STDERR_FILENO) < 0) {
    for (int fd : {saved, p[0], p[1]})
      if (fd >= 0) close(fd);
    return XOpenDisplay(nullptr);
  }
  close(p[1]);  // stderr is the write end now: one descriptor fewer kept from the connection
  Display* d = XOpenDisplay(nullptr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
  close(p[0]);
  if (d) {
    // Not a refusal: whatever it was goes where it was going.
    if (!said.empty()) [[maybe_unused]]
      ssize_t n = write(STDERR_FILENO, said.data(), said.size());
    return d;
  }
  // No word from the server: perhaps no descriptor was left for the connection beside the two
  // taken here. Once more, now that they are free.
  if (said.empty()) return XOpenDisplay(nullptr);
  if (refusal) {
    std::string line;
    for (char c : said) {
      if (c == '\n' || c == '\r') c = ' ';
      if (c == ' ' && (line.empty() || line.back() == ' ')) continue;
      line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    *refusal = line;
  }
  return nullptr;
}

void installConnectionLossHandler() { XSetIOErrorHandler(connectionLost); }

void installQuietErrorHandler() { XSetErrorHandler(countError); }

unsigned long xErrorCount() { return errors.load(std::memory_order_relaxed); }

std::string describeError(int err) {
  std::string s = std::strerror(err);
  rlimit r{};
  if (err == EMFILE && getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur != RLIM_INFINITY)
    s += ": ulimit -n allows " + std::to_string(r.rlim_cur);
  return s;
}

std::uint64_t monotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000000u;
}

std::optional<std::vector<unsigned long>> readCardinals(Display* d, Window w, Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, 1 << 16, False, type, &actual, &format, &n, &after, &data) !=
      Success)
    return std::nullopt;
  std::optional<std::vector<unsigned long>> out;
  if (data && actual != None && format == 32 && (type == AnyPropertyType || actual == type)) {
    auto* v = reinterpret_cast<unsigned long*>(data);
    out.emplace(v, v + n);
  }
  if (data) XFree(data);
  return out;
}

bool waitForEvent(Display* d, XEvent* out, Bool (*match)(Display*, XEvent*, XPointer), XPointer arg,
                  std::uint64_t untilMs, int wakeFd) {
  for (;;) {
    // Looks through the queue, then reads what the socket holds, without blocking.
    if (XCheckIfEvent(d, out, match, arg)) return true;
    const std::uint64_t now = monotonicMs();
    if (now >= untilMs) return false;
    pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    poll(p, wakeFd >= 0 ? 2 : 1, static_cast<int>(std::min<std::uint64_t>(untilMs - now, INT_MAX)));
    if (wakeFd >= 0 && (p[1].revents & POLLIN)) return false;
  }
}

}  // namespace platform::x11
