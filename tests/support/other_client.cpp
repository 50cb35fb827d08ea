// SPDX-License-Identifier: GPL-3.0-or-later
// Another client of the X server, for the real-window tests: it does to the program's window
// what no xdotool or xprop command does.
//
//   x-other-client destroy WINDOW          destroys the window (XDestroyWindow), as a rogue
//                                          client may; the program's connection stays
//   x-other-client cover NAME              maps an ordinary 400x300 window named NAME, prints
//                                          its id and keeps it until killed
//   x-other-client digest WINDOW X Y W H   prints a checksum of the window's pixels there
//   x-other-client proxy DISPLAY           serves a display of its own that passes every
//                                          connection on to DISPLAY (":N", local); prints ":M"
//                                          once it listens; SIGUSR1 cuts every connection made
//                                          so far, later ones pass as before
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: x-other-client destroy WINDOW | cover NAME | digest WINDOW X Y W H | proxy :N\n");
  return 2;
}

Display* openDisplay() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) std::fprintf(stderr, "x-other-client: cannot open the display\n");
  return d;
}

Window windowArg(const char* s) { return static_cast<Window>(std::strtoul(s, nullptr, 0)); }

int destroy(const char* id) {
  Display* d = openDisplay();
  if (!d) return 1;
  XDestroyWindow(d, windowArg(id));
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

int cover(const char* name) {
  Display* d = openDisplay();
  if (!d) return 1;
  const int s = DefaultScreen(d);
  Window w =
      XCreateSimpleWindow(d, RootWindow(d, s), 100, 100, 400, 300, 0, BlackPixel(d, s), WhitePixel(d, s));
  XStoreName(d, w, name);
  XMapRaised(d, w);
  XSync(d, False);
  std::printf("%lu\n", w);
  std::fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
  }
}

int digest(char** a) {
  Display* d = openDisplay();
  if (!d) return 1;
  const int x = std::atoi(a[1]), y = std::atoi(a[2]);
  const unsigned w = static_cast<unsigned>(std::atoi(a[3])), h = static_cast<unsigned>(std::atoi(a[4]));
  XImage* img = XGetImage(d, windowArg(a[0]), x, y, w, h, AllPlanes, ZPixmap);
  if (!img) {
    std::fprintf(stderr, "x-other-client: cannot read the window's pixels\n");
    return 1;
  }
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the pixel values
  for (unsigned j = 0; j < h; ++j)
    for (unsigned i = 0; i < w; ++i) {
      hash ^= XGetPixel(img, static_cast<int>(i), static_cast<int>(j)) & 0xFFFFFF;
      hash *= 1099511628211ull;
    }
  XDestroyImage(img);
  XCloseDisplay(d);
  std::printf("%016llx\n", static_cast<unsigned long long>(hash));
  return 0;
}

// --- proxy ---

std::string socketPath(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
std::string lockPath(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }

int lockedNumber = -1;

void unlock() {
  if (lockedNumber < 0) return;
  unlink(socketPath(lockedNumber).c_str());
  unlink(lockPath(lockedNumber).c_str());
}

// A display number of our own, taken as an X server takes one: by its lock file.
int takeNumber() {
  for (int n = 200; n < 400; ++n) {
    const int fd = open(lockPath(n).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
    if (fd < 0) continue;
    char pid[16];
    const int len = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
    [[maybe_unused]] ssize_t k = write(fd, pid, static_cast<std::size_t>(len));
    close(fd);
    return n;
  }
  return -1;
}

int unixSocket(const std::string& path, bool listening) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
  const auto* sa = reinterpret_cast<sockaddr*>(&a);
  if (fd < 0 ||
      (listening ? bind(fd, sa, sizeof a) != 0 || listen(fd, 16) != 0 : connect(fd, sa, sizeof a) != 0)) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const char* p, ssize_t n) {
  while (n > 0) {
    const ssize_t k = write(fd, p, static_cast<std::size_t>(n));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= k;
  }
  return true;
}

int proxy(const char* display) {
  if (display[0] != ':') return usage();
  const std::string server = socketPath(std::atoi(display + 1));
  lockedNumber = takeNumber();
  if (lockedNumber < 0) {
    std::fprintf(stderr, "x-other-client: no free display number\n");
    return 1;
  }
  std::atexit(unlock);
  unlink(socketPath(lockedNumber).c_str());
  const int listener = unixSocket(socketPath(lockedNumber), true);
  if (listener < 0) {
    std::fprintf(stderr, "x-other-client: cannot listen: %s\n", std::strerror(errno));
    return 1;
  }
  sigset_t usr;
  sigemptyset(&usr);
  sigaddset(&usr, SIGUSR1);
  sigaddset(&usr, SIGTERM);
  sigaddset(&usr, SIGINT);
  sigprocmask(SIG_BLOCK, &usr, nullptr);
  const int sig = signalfd(-1, &usr, SFD_CLOEXEC);
  signal(SIGPIPE, SIG_IGN);
  std::printf(":%d\n", lockedNumber);
  std::fflush(stdout);

  struct Pair {
    int client, server;
  };
  std::vector<Pair> pairs;
  auto drop = [](Pair& p) {
    shutdown(p.client, SHUT_RDWR);
    close(p.client);
    close(p.server);
    p = {-1, -1};
  };
  for (;;) {
    std::vector<pollfd> fds = {{listener, POLLIN, 0}, {sig, POLLIN, 0}};
    for (const Pair& p : pairs) {
      fds.push_back({p.client, POLLIN, 0});
      fds.push_back({p.server, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    if (fds[1].revents) {
      signalfd_siginfo si{};
      [[maybe_unused]] ssize_t k = read(sig, &si, sizeof si);
      if (si.ssi_signo != SIGUSR1) return 0;
      for (Pair& p : pairs) drop(p);
      pairs.clear();
      continue;
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      for (int side = 0; side < 2; ++side) {
        const pollfd& f = fds[2 + 2 * i + static_cast<std::size_t>(side)];
        if (!f.revents || pairs[i].client < 0) continue;
        char buf[65536];
        const ssize_t n = read(f.fd, buf, sizeof buf);
        const int to = side == 0 ? pairs[i].server : pairs[i].client;
        if (n <= 0 || !writeAll(to, buf, n)) drop(pairs[i]);
      }
    }
    std::erase_if(pairs, [](const Pair& p) { return p.client < 0; });
    if (fds[0].revents) {
      const int c = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      const int s = unixSocket(server, false);
      if (s < 0) {
        close(c);
        continue;
      }
      pairs.push_back({c, s});
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string what = argv[1];
  if (what == "destroy" && argc == 3) return destroy(argv[2]);
  if (what == "cover" && argc == 3) return cover(argv[2]);
  if (what == "digest" && argc == 7) return digest(argv + 2);
  if (what == "proxy" && argc == 3) return proxy(argv[2]);
  return usage();
}
