// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 back end's frames on a real server (an Xvfb of the test's own): what is presented is
// on the screen without the program coming back to its event loop, which may be a while (after
// the first frame the other pages' pictures are waited for).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/x11/x11_backend.h"

// Last: its macros (None, Bool, Cursor) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string file = dirs.substr(start, end - start) + "/" + program;
    if (access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

class X11Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      close(p[0]);
      const std::string fd = std::to_string(p[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(p[1]);
    std::string number;
    char c;
    while (read(p[0], &c, 1) == 1 && c != '\n') number += c;
    close(p[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }

  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  // The colour of a pixel of the only top-level window, as another client reads it, once it is
  // `want` or after a few seconds.
  static unsigned long pixelSeen(int x, int y, unsigned long want) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return ~0UL;
    unsigned long seen = ~0UL;
    for (int i = 0; i < 500 && seen != want; ++i) {
      Window root, parent, *children = nullptr;
      unsigned n = 0;
      if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n) && n > 0) {
        if (XImage* im = XGetImage(d, children[n - 1], x, y, 1, 1, AllPlanes, ZPixmap)) {
          seen = XGetPixel(im, 0, 0) & 0xFFFFFF;
          XDestroyImage(im);
        }
      }
      if (children) XFree(children);
      if (seen != want) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(d);
    return seen;
  }

  pid_t server_ = -1;
  std::string display_;
};

TEST_F(X11Frame, APresentedFrameReachesTheScreenWithoutAnotherCall) {
  std::string error;
  auto backend = platform::X11Backend::create(&error);
  ASSERT_TRUE(backend) << error;
  platform::WindowSpec request;
  request.caption = "frame";
  request.client = {64, 48};
  ASSERT_TRUE(backend->openWindow(request));
  // A window smaller than the frame's buffer and one part of a larger frame, as the first frame
  // of the lesson goes out.
  for (const auto& [colour, rows] : {std::pair{0xFF0000UL, 48}, std::pair{0x0000FFUL, 20}}) {
    SCOPED_TRACE(rows);
    platform::Frame f = backend->acquireFrame({0, 0, 64, rows});
    ASSERT_TRUE(f);
    for (int y = 0; y < f.size.h; ++y)
      for (int x = 0; x < f.size.w; ++x)
        f.pixels[y * (f.stride / 4) + x] = static_cast<std::uint32_t>(colour);
    const platform::Rect put = f.rect();
    backend->presentFrame(&put, 1);
    EXPECT_EQ(pixelSeen(10, rows / 2, colour), colour);
  }
}

}  // namespace
