// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/display_guard.h"

#include <X11/Xatom.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace platform::x11 {

namespace {

constexpr char kVariable[] = "INCLINE_LAB_DISPLAY_GUARD";
constexpr char kDone = 'R';

// No lesson's display is beyond this; anything else on the property is not ours.
bool plausible(unsigned long v) { return v > 0 && v < 65536; }

}  // namespace

void keepOnServer(Display* d, const Atoms& a, const SavedMode& m) {
  long v[6] = {m.primary.w, m.primary.h, m.screen.px.w, m.screen.px.h, m.screen.mm.w, m.screen.mm.h};
  XChangeProperty(d, DefaultRootWindow(d), a.INCLINE_LAB_SAVED_MODE, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(v), 6);
}

std::optional<SavedMode> keptOnServer(Display* d, const Atoms& a) {
  auto v = readCardinals(d, DefaultRootWindow(d), a.INCLINE_LAB_SAVED_MODE, XA_CARDINAL);
  if (!v || v->size() != 6) return std::nullopt;
  for (unsigned long x : *v)
    if (!plausible(x)) return std::nullopt;
  auto i = [&](int k) { return static_cast<int>((*v)[static_cast<std::size_t>(k)]); };
  return SavedMode{{i(0), i(1)}, {{i(2), i(3)}, {i(4), i(5)}}};
}

void forgetOnServer(Display* d, const Atoms& a) {
  XDeleteProperty(d, DefaultRootWindow(d), a.INCLINE_LAB_SAVED_MODE);
}

std::optional<SavedMode> restoreKeptMode(Display* d, const Atoms& a) {
  const std::optional<SavedMode> m = keptOnServer(d, a);
  forgetOnServer(d, a);
  if (m)
    if (auto modes = DisplayModes::open(d)) modes->setMode(m->primary.w, m->primary.h, m->screen);
  return m;
}

Atom lessonSelection(Display* d, int screen) {
  const std::string name = "_INCLINE_LAB_S" + std::to_string(screen);
  return XInternAtom(d, name.c_str(), False);
}

DisplayGuard::~DisplayGuard() {
  // Without a release: the guard takes this for the program's end and gives the display back.
  if (fd_ >= 0) close(fd_);
}

bool DisplayGuard::start(Window lock) {
  if (fd_ >= 0) return true;
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return false;
  // The read end alone crosses the exec; nothing else of ours is started, so no other child can
  // inherit it meanwhile.
  fcntl(p[0], F_SETFD, 0);

  std::vector<std::string> env;
  const std::size_t len = std::strlen(kVariable);
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, kVariable, len) != 0 || (*e)[len] != '=') env.emplace_back(*e);
  env.push_back(std::string(kVariable) + "=" + std::to_string(p[0]) + ":" + std::to_string(lock));
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  char name[] = "incline-lab (display guard)";
  char* argv[] = {name, nullptr};

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A session of its own: the terminal's hang-up and Ctrl+C are the program's to take, not the
  // guard's. Signals the program ignores or blocks come back to their defaults.
  sigset_t none, ours;
  sigemptyset(&none);
  sigemptyset(&ours);
  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) sigaddset(&ours, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &ours);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

  const int rc = posix_spawn(&pid_, "/proc/self/exe", &files, &attr, argv, envp.data());
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  close(p[0]);
  if (rc != 0) {
    close(p[1]);
    pid_ = -1;
    errno = rc;
    return false;
  }
  fd_ = p[1];
  return true;
}

void DisplayGuard::release() {
  if (fd_ < 0) return;
  [[maybe_unused]] ssize_t n = write(fd_, &kDone, 1);
  close(fd_);
  fd_ = -1;
  // It ends as soon as it has read that. Waited for a moment, so that no guard outlives a
  // normal shutdown; one stopped by a debugger is left to whoever adopts it.
  if (pid_ <= 0) return;
  for (int i = 0; i < 500 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
    timespec ms{0, 1000000};
    nanosleep(&ms, nullptr);
  }
  pid_ = -1;
}

std::optional<int> runAsDisplayGuard() {
  const char* v = std::getenv(kVariable);
  if (!v) return std::nullopt;
  char* end = nullptr;
  const long fd = std::strtol(v, &end, 10);
  const Window lock = end && *end == ':' ? std::strtoul(end + 1, nullptr, 10) : 0;
  unsetenv(kVariable);
  if (fd < 3 || fcntl(static_cast<int>(fd), F_GETFD) < 0) return 2;

  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU}) signal(s, SIG_IGN);
  // Nothing of the program's is held: no directory kept busy, no descriptor but the pipe.
  [[maybe_unused]] int ignored = chdir("/");
  const auto pipeFd = static_cast<unsigned>(fd);
  if (pipeFd > 3) close_range(3, pipeFd - 1, 0);
  close_range(pipeFd + 1, ~0U, 0);

  // Asleep in one read until the program writes its byte or ends: no wake-up before that.
  char c = 0;
  ssize_t n;
  while ((n = read(static_cast<int>(fd), &c, 1)) < 0 && errno == EINTR) {
  }
  if (n == 1 && c == kDone) return 0;

  // The program has ended without giving the display back.
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 0;  // the server went with it: there is nothing to give back
  installQuietErrorHandler();
  Atoms atoms;
  atoms.intern(d);
  {
    ServerGrab grab(d);
    // Owned by a lesson started since, the kept mode was that lesson's to restore (it does at
    // its start, under a grab as this).
    const Window owner = XGetSelectionOwner(d, lessonSelection(d, DefaultScreen(d)));
    if (owner == None || owner == lock) restoreKeptMode(d, atoms);
  }
  XCloseDisplay(d);
  return 0;
}

}  // namespace platform::x11
