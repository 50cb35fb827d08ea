// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/display_guard.h"

#include <X11/Xatom.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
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

// Pixels a millimetre of a screen that exists: from 10 to 1000 dots an inch, square to a fifth.
bool plausibleDensity(const ScreenSize& s) {
  const double x = double(s.px.w) / s.mm.w, y = double(s.px.h) / s.mm.h;
  auto within = [](double v) { return v >= 10 / 25.4 && v <= 1000 / 25.4; };
  return within(x) && within(y) && std::max(x, y) <= 1.2 * std::min(x, y);
}

// The boot's id and the process's start time: no two processes share both.
Token processIdentity() {
  Token t{};
  if (std::FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "r")) {
    int nibbles = 0;
    for (int c; (c = std::fgetc(f)) != EOF && nibbles < 32;) {
      if (!std::isxdigit(c)) continue;
      const unsigned v = static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
      t[static_cast<std::size_t>(nibbles / 8)] = (t[static_cast<std::size_t>(nibbles / 8)] << 4) | v;
      ++nibbles;
    }
    std::fclose(f);
  }
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  t[0] ^= static_cast<std::uint32_t>(getpid());
  t[1] ^= static_cast<std::uint32_t>(boot.tv_sec);
  t[2] ^= static_cast<std::uint32_t>(boot.tv_nsec);
  return t;
}

bool hasProperty(Display* d, Window w, Atom p) {
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const bool ok =
      XGetWindowProperty(d, w, p, 0, 0, False, AnyPropertyType, &type, &format, &n, &after, &data) == Success;
  if (data) XFree(data);
  return ok && type != None;
}

std::string describe(const std::vector<unsigned long>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size() && i < 8; ++i) s += (i ? ", " : "") + std::to_string(v[i]);
  if (v.size() > 8) s += ", ...";
  return s;
}

}  // namespace

Token newToken() {
  Token t{};
  if (getrandom(t.data(), sizeof t, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof t)) return t;
  return processIdentity();
}

void keepOnServer(Display* d, const Atoms& a, const SavedMode& m, const Claim& c) {
  long v[6] = {m.primary.w, m.primary.h, m.screen.px.w, m.screen.px.h, m.screen.mm.w, m.screen.mm.h};
  XChangeProperty(d, DefaultRootWindow(d), a.INCLINE_LAB_SAVED_MODE, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(v), 6);
  long w[6] = {c.switchedTo.w, c.switchedTo.h, c.token[0], c.token[1], c.token[2], c.token[3]};
  XChangeProperty(d, DefaultRootWindow(d), a.INCLINE_LAB_SWITCH, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(w), 6);
}

std::optional<SavedMode> keptOnServer(Display* d, const Atoms& a) {
  auto v = readCardinals(d, DefaultRootWindow(d), a.INCLINE_LAB_SAVED_MODE, XA_CARDINAL);
  if (!v || v->size() != 6) return std::nullopt;
  for (unsigned long x : *v)
    if (!plausible(x)) return std::nullopt;
  auto i = [&](int k) { return static_cast<int>((*v)[static_cast<std::size_t>(k)]); };
  return SavedMode{{i(0), i(1)}, {{i(2), i(3)}, {i(4), i(5)}}};
}

std::optional<Claim> claimOnServer(Display* d, const Atoms& a) {
  auto v = readCardinals(d, DefaultRootWindow(d), a.INCLINE_LAB_SWITCH, XA_CARDINAL);
  if (!v || v->size() != 6 || !plausible((*v)[0]) || !plausible((*v)[1])) return std::nullopt;
  Claim c;
  c.switchedTo = {static_cast<int>((*v)[0]), static_cast<int>((*v)[1])};
  for (std::size_t k = 0; k < 4; ++k) c.token[k] = static_cast<std::uint32_t>((*v)[k + 2]);
  return c;
}

void forgetOnServer(Display* d, const Atoms& a) {
  XDeleteProperty(d, DefaultRootWindow(d), a.INCLINE_LAB_SAVED_MODE);
  XDeleteProperty(d, DefaultRootWindow(d), a.INCLINE_LAB_SWITCH);
}

bool plausibleOn(DisplayModes& modes, const SavedMode& m) {
  return m.primary.w <= m.screen.px.w && m.primary.h <= m.screen.px.h &&
         modes.offers(m.primary.w, m.primary.h) && modes.allowsScreen(m.screen.px.w, m.screen.px.h) &&
         plausibleDensity(m.screen);
}

LeftOver restoreLeftOver(Display* d, const Atoms& a, const Token* only) {
  LeftOver out;
  const Window root = DefaultRootWindow(d);
  const auto raw = readCardinals(d, root, a.INCLINE_LAB_SAVED_MODE, AnyPropertyType);
  const std::optional<Claim> claim = claimOnServer(d, a);
  // Another lesson's switch, or one that no lesson marked: not the guard's to touch.
  if (only && (!claim || claim->token != *only)) return out;
  std::optional<DisplayModes> modes = DisplayModes::open(d);
  std::optional<SavedMode> m = keptOnServer(d, a);
  if (m && modes && !plausibleOn(*modes, *m)) m.reset();
  const bool any =
      hasProperty(d, root, a.INCLINE_LAB_SAVED_MODE) || hasProperty(d, root, a.INCLINE_LAB_SWITCH);
  forgetOnServer(d, a);
  if (!any) return out;
  if (!m || !claim) {
    out.warning = "the display mode left on the X server (_INCLINE_LAB_SAVED_MODE = " +
                  (raw ? describe(*raw) : std::string("not six numbers")) + ") " +
                  (m ? "carries no mark of the lesson that switched the display"
                     : "is not one this screen had before a lesson switched it") +
                  "; it is ignored";
    return out;
  }
  // Set by hand since, or its output turned off: the display is no longer the lesson's.
  if (!modes || modes->primarySize() != std::optional<Size>(claim->switchedTo)) return out;
  modes->setMode(m->primary.w, m->primary.h, m->screen);
  out.restored = m;
  return out;
}

Atom lessonSelection(Display* d, int screen) {
  const std::string name = "_INCLINE_LAB_S" + std::to_string(screen);
  return XInternAtom(d, name.c_str(), False);
}

DisplayGuard::~DisplayGuard() {
  // Without a release: the guard takes this for the program's end and gives the display back.
  if (fd_ >= 0) close(fd_);
}

bool DisplayGuard::start(const Token& token) {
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
  char hex[4 * 8 + 1];
  std::snprintf(hex, sizeof hex, "%08x%08x%08x%08x", token[0], token[1], token[2], token[3]);
  env.push_back(std::string(kVariable) + "=" + std::to_string(p[0]) + ":" + hex);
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
  Token token{};
  const bool tokenRead = end && *end == ':' && std::strlen(end + 1) == 32 &&
                         std::all_of(end + 1, end + 33, [](char c) { return std::isxdigit(c) != 0; });
  for (std::size_t k = 0; tokenRead && k < 4; ++k)
    token[k] = static_cast<std::uint32_t>(std::strtoul(std::string(end + 1 + 8 * k, 8).c_str(), nullptr, 16));
  unsetenv(kVariable);
  if (!tokenRead || fd < 3 || fcntl(static_cast<int>(fd), F_GETFD) < 0) return 2;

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
    // Only this lesson's switch: a lesson started since has given it back already and made its
    // own, under a grab as this.
    ServerGrab grab(d);
    restoreLeftOver(d, atoms, &token);
  }
  XCloseDisplay(d);
  return 0;
}

}  // namespace platform::x11
