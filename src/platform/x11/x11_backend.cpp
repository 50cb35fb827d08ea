// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_backend.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "platform/atspi/atspi_module.h"
#include "platform/atspi/status.h"
#include "platform/x11/clipboard.h"
#include "platform/x11/connection.h"
#include "platform/x11/display_guard.h"
#include "platform/x11/display_modes.h"
#include "platform/x11/input_method.h"
#include "platform/x11/shm_frame.h"
#include "platform/x11/translate.h"
#include "platform/x11/window_manager.h"

namespace platform {

namespace {

using x11::monotonicMs;

constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                            FocusChangeMask | StructureNotifyMask | PropertyChangeMask;

// How long the window manager may take to say what frame it will put around the window.
constexpr std::uint64_t kFrameExtentsWaitMs = 200;

// SIGINT, SIGTERM, SIGHUP (the terminal closed) and SIGQUIT are written into a pipe that the
// event wait watches: a close request like any other, handled on the window's thread, so the
// normal shutdown gives the display back.
constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t signalled = 0;  // seen without a system call; the pipe wakes the wait

void onSignal(int) {
  const int saved = errno;
  signalled = 1;
  const char c = 1;
  [[maybe_unused]] ssize_t n = write(signalPipe[1], &c, 1);
  errno = saved;
}

Event eventOf(Event::Type t) {
  Event e;
  e.type = t;
  return e;
}

unsigned modsOf(unsigned state) {
  unsigned m = 0;
  if (state & ShiftMask) m |= ModShift;
  if (state & ControlMask) m |= ModCtrl;
  if (state & Mod1Mask) m |= ModAlt;
  return m;
}

// A 32-bit XRGB visual: the default one on any ordinary screen.
bool isXrgb(const Visual* v, int depth) {
  return v && (depth == 24 || depth == 32) && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
         v->blue_mask == 0xFF;
}

// A display that answers without the screen asked for (":0.3" on a server of one screen): said
// so, not taken for a server that does not answer.
std::optional<std::string> missingScreen(const std::string& name) {
  const std::size_t colon = name.rfind(':'), dot = name.rfind('.');
  if (colon == std::string::npos || dot == std::string::npos || dot < colon) return std::nullopt;
  const std::string screen = name.substr(dot + 1);
  if (screen.empty() || screen.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  Display* d = XOpenDisplay(name.substr(0, dot).c_str());
  if (!d) return std::nullopt;
  const int count = ScreenCount(d);
  XCloseDisplay(d);
  return "the X display " + name.substr(0, dot) + " has no screen " + screen + " (it has " +
         std::to_string(count) +
         (count == 1 ? " screen, numbered 0)" : " screens, numbered 0 to " + std::to_string(count - 1) + ")");
}

}  // namespace

struct X11Backend::Impl {
  Display* dpy = nullptr;
  int screen = 0;
  Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  bool ownColormap = false;
  x11::Atoms atoms;
  std::optional<x11::DisplayModes> modes;

  Window window = 0;
  bool opened = false;
  std::optional<x11::Extents> extents;  // asked of the window manager once
  bool windowManager = false;
  std::unique_ptr<x11::WindowFrame> frame;
  std::unique_ptr<x11::InputMethod> im = std::make_unique<x11::InputMethod>();
  x11::Clipboard clipboard{atoms};
  std::vector<unsigned long> icon;
  ::Cursor arrow = 0, ibeam = 0;
  Cursor cursor = Cursor::Arrow;

  std::deque<Event> queue;
  x11::ClickCounter clicks;
  Time lastTime = CurrentTime;
  bool ownsSignals = false;  // the close signals, taken by the first back end of several
  struct sigaction oldSignals[std::size(kCloseSignals)] = {};

  Window lock = 0;                      // owner of the lesson's selection, once claimed
  bool windowGone = false;              // destroyed by another client
  std::optional<x11::SavedMode> saved;  // from the first switch until the switch back
  // The screen as we last set it ourselves: the connection's own figures are those of when it
  // was opened.
  std::optional<x11::ScreenSize> knownScreen;
  x11::DisplayGuard guard;
  const x11::Token token = x11::newToken();  // this lesson's mark on its switch
  // The AT-SPI2 bridge, loaded only where an assistive technology runs; never unloaded, as the
  // libraries under it do not go. Until one runs, the session bus is watched for one to start.
  atspi::Module* a11y = nullptr;
  std::unique_ptr<atspi::StatusWatch> status;
  AccessibleTree* tree = nullptr;

  ~Impl() {
    delete a11y;
    if (!dpy) return;
    frame.reset();
    im.reset();
    if (arrow) XFreeCursor(dpy, arrow);
    if (ibeam) XFreeCursor(dpy, ibeam);
    if (window && !windowGone) XDestroyWindow(dpy, window);
    if (ownColormap) XFreeColormap(dpy, colormap);
    XCloseDisplay(dpy);
    if (!ownsSignals) return;
    for (std::size_t i = 0; i < std::size(kCloseSignals); ++i)
      sigaction(kCloseSignals[i], &oldSignals[i], nullptr);
    for (int& fd : signalPipe) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  }

  void chooseVisual() {
    visual = DefaultVisual(dpy, screen);
    depth = DefaultDepth(dpy, screen);
    colormap = DefaultColormap(dpy, screen);
    if (isXrgb(visual, depth)) return;
    XVisualInfo vi{};
    if (XMatchVisualInfo(dpy, screen, 24, TrueColor, &vi) && isXrgb(vi.visual, vi.depth)) {
      visual = vi.visual;
      depth = vi.depth;
      colormap = XCreateColormap(dpy, root, visual, AllocNone);
      ownColormap = true;
    }
  }

  // The window exists, unmapped, from the first time it is needed: the frame extents are asked
  // for it before it is shown, and it is the one shown.
  void ensureWindow() {
    if (window) return;
    XSetWindowAttributes a{};
    a.background_pixmap = None;  // nothing is painted before our first frame
    a.border_pixel = 0;
    a.bit_gravity = NorthWestGravity;
    a.win_gravity = NorthWestGravity;
    a.colormap = colormap;
    a.event_mask = kEventMask;
    window = XCreateWindow(
        dpy, root, 0, 0, 1, 1, 0, depth, InputOutput, visual,
        CWBackPixmap | CWBorderPixel | CWBitGravity | CWWinGravity | CWColormap | CWEventMask, &a);
    // The frame the window manager plans depends on these.
    x11::setDialogFrame(dpy, atoms, window, true);
    x11::setWindowRoles(dpy, atoms, window, true);
    if (!icon.empty()) x11::setIconProperty(dpy, atoms, window, icon);
    clipboard.attach(dpy, window);
    clipboard.interruptOn(signalPipe[0]);
    nameWindowOnLock();
  }

  // A second start finds the running window through the lesson's selection.
  void nameWindowOnLock() {
    if (!lock || !window) return;
    long w = static_cast<long>(window);
    XChangeProperty(dpy, lock, atoms.INCLINE_LAB_WINDOW, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&w), 1);
  }

  // Another client destroyed the window: nothing more can be shown, and the lesson closes as
  // by the close box, giving the display back on the way.
  void lostWindow() {
    windowGone = true;
    if (frame) frame->windowGone();
    push(eventOf(Event::Type::Close));
  }

  // Made when first wanted, not at start: the input method at the first key (it reads the
  // compose table: some milliseconds, and a megabyte kept), the arrow when the pointer first
  // comes in (the cursor theme).
  // The session bus spoke while a screen reader is waited for: true when one has started and
  // the bridge has been handed the tree.
  bool statusChanged() {
    if (!status->read()) {
      status.reset();  // the bus has gone: no screen reader can come
      return false;
    }
    if (!status->enabled()) return false;
    status.reset();
    a11y = loadBridge(*tree);
    if (a11y) tree->bridgeStarted(a11y);
    return a11y != nullptr;
  }
  atspi::Module* loadBridge(AccessibleTree& t);

  void openInputMethod() {
    if (long mask = im->open(dpy, window)) XSelectInput(dpy, window, kEventMask | mask);
  }
  void pointerSeen() {
    if (arrow || cursor != Cursor::Arrow) return;
    arrow = XCreateFontCursor(dpy, XC_left_ptr);
    XDefineCursor(dpy, window, arrow);
  }

  bool takeSignal() {
    if (!signalled) return false;
    signalled = 0;
    char buf[16];
    while (signalPipe[0] >= 0 && read(signalPipe[0], buf, sizeof buf) > 0) {
    }
    return true;
  }

  void push(Event e) { queue.push_back(std::move(e)); }

  void pointerAt(int x, int y, unsigned state) {
    // Only where the pointer is now matters.
    if (!queue.empty() && queue.back().type == Event::Type::MouseMove) queue.pop_back();
    Event e = eventOf(Event::Type::MouseMove);
    e.x = x;
    e.y = y;
    e.mods = modsOf(state);
    push(std::move(e));
  }

  void handle(XEvent& ev) {
    if (ev.type == KeyPress && !im->opened()) openInputMethod();
    // Esc closes the lesson whatever the input method has under way: a dead key or a compose
    // sequence would take it for their own end.
    if (ev.type == KeyPress && XLookupKeysym(&ev.xkey, 0) == XK_Escape) {
      im->reset();
      key(ev.xkey);
      return;
    }
    if (im->filter(ev)) return;  // the input method's own, or part of a compose sequence
    if (frame && frame->take(ev)) return;
    if (clipboard.handle(ev)) return;
    switch (ev.type) {
      case KeyPress:
        key(ev.xkey);
        break;
      case ButtonPress:
      case ButtonRelease: {
        const XButtonEvent& b = ev.xbutton;
        pointerSeen();
        lastTime = b.time;
        if (b.button < Button1 || b.button > Button3) break;  // the wheel
        Event e;
        e.type = ev.type == ButtonPress ? Event::Type::MouseDown : Event::Type::MouseUp;
        e.x = b.x;
        e.y = b.y;
        e.button = static_cast<int>(b.button);  // X counts left 1, middle 2, right 3, as we do
        e.mods = modsOf(b.state);
        if (ev.type == ButtonPress) e.clicks = clicks.press(e.button, b.x, b.y, b.time);
        push(std::move(e));
        break;
      }
      case MotionNotify:
        lastTime = ev.xmotion.time;
        pointerSeen();
        pointerAt(ev.xmotion.x, ev.xmotion.y, ev.xmotion.state);
        break;
      case EnterNotify:
        pointerSeen();
        pointerAt(ev.xcrossing.x, ev.xcrossing.y, ev.xcrossing.state);
        break;
      case LeaveNotify:
        push(eventOf(Event::Type::MouseLeave));
        break;
      case Expose:
        if (ev.xexpose.count == 0 && std::none_of(queue.begin(), queue.end(), [](const Event& q) {
              return q.type == Event::Type::PresentAgain;
            })) {
          push(eventOf(Event::Type::PresentAgain));
        }
        break;
      case FocusIn:
      case FocusOut:
        if (ev.xfocus.detail != NotifyPointer) im->focus(ev.type == FocusIn);
        break;
      case DestroyNotify:
        if (ev.xdestroywindow.window == window && !windowGone) lostWindow();
        break;
      case MapNotify:
        // Without a window manager nobody else gives the shown window the keyboard.
        if (!windowManager && ev.xmap.window == window)
          XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
        break;
      case MappingNotify:
        XRefreshKeyboardMapping(&ev.xmapping);
        break;
      case ClientMessage:
        if (ev.xclient.message_type == atoms.WM_PROTOCOLS &&
            static_cast<Atom>(ev.xclient.data.l[0]) == atoms.WM_DELETE_WINDOW) {
          push(eventOf(Event::Type::Close));
        } else {
          x11::answerPing(dpy, atoms, root, ev.xclient);
        }
        break;
      default:
        break;
    }
  }

  void key(XKeyEvent& k) {
    lastTime = k.time;
    KeySym sym = NoSymbol;
    std::string text = im->lookup(k, &sym);
    // An input method hands a composed text over as a key press of no key.
    if (k.keycode != 0) {
      KeySym shown = sym != NoSymbol ? sym : XLookupKeysym(&k, 0);
      if (IsModifierKey(shown)) return;
      Event e;
      e.type = Event::Type::KeyDown;
      e.mods = modsOf(k.state);
      e.key = x11::keyOfSymbol(static_cast<std::uint32_t>(shown), &e.letter);
      if (e.key == Key::Other) {
        std::uint32_t groups[4];
        int n = 0;
        for (int g = 0; g < 4; ++g) {
          KeySym s = XkbKeycodeToKeysym(dpy, static_cast<KeyCode>(k.keycode), g, 0);
          if (s != NoSymbol) groups[n++] = static_cast<std::uint32_t>(s);
        }
        if (char c = x11::shortcutLetter(static_cast<std::uint32_t>(shown),
                                         {groups, static_cast<std::size_t>(n)}, k.keycode)) {
          e.key = Key::Letter;
          e.letter = c;
        } else if (char d = x11::digitAtKeycode(k.keycode); d && (e.mods & ModAlt)) {
          // Alt with a key of the digit row: the bench's access keys, under every layout.
          e.key = Key::Letter;
          e.letter = d;
        }
      }
      push(std::move(e));
    }
    // Ctrl and Alt make shortcuts, never text, whatever the layout would type.
    if (k.state & (ControlMask | Mod1Mask)) return;
    text = x11::printableText(text);
    if (text.empty()) return;
    Event t;
    t.type = Event::Type::Text;
    t.text = std::move(text);
    push(std::move(t));
  }
};

X11Backend::X11Backend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Backend::~X11Backend() {
  // Ended without the switch back (the program stopped short, out of memory): given back here,
  // as a close would.
  if (impl_ && impl_->dpy && impl_->saved) setDisplayMode(impl_->saved->primary.w, impl_->saved->primary.h);
}

std::unique_ptr<X11Backend> X11Backend::create(std::string* error) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (error)
      *error = wayland && *wayland ? "this Wayland session has no X server for it (DISPLAY is not set)"
                                   : "no display to show it on (DISPLAY is not set)";
    return nullptr;
  }
  auto m = std::make_unique<Impl>();
  std::string refusal;
  m->dpy = x11::openDisplay(&refusal);
  if (!m->dpy) {
    if (error)
      *error = !refusal.empty()
                   ? std::string("the X display ") + name + " refused the connection: " + refusal
                   : missingScreen(name).value_or(std::string("the X display ") + name + " does not answer");
    return nullptr;
  }
  x11::installQuietErrorHandler();
  x11::installConnectionLossHandler();
  m->screen = DefaultScreen(m->dpy);
  m->root = RootWindow(m->dpy, m->screen);
  m->chooseVisual();
  if (!isXrgb(m->visual, m->depth)) {
    if (error)
      *error =
          std::string("the X display ") + name + " has no 24-bit true-colour visual to draw the window in";
    return nullptr;
  }
  m->atoms.intern(m->dpy);
  m->modes = x11::DisplayModes::open(m->dpy);

  if (signalPipe[0] < 0) {
    // Without it a close signal could not reach the event wait, and would end the program
    // with the display switched: refused before anything is switched.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      if (error) *error = "no descriptor is left for the close signals (" + x11::describeError(errno) + ")";
      signalPipe[0] = signalPipe[1] = -1;
      return nullptr;
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kCloseSignals); ++i)
      sigaction(kCloseSignals[i], &sa, &m->oldSignals[i]);
    m->ownsSignals = true;
  }
  // A connection cut under a write is the connection-loss handler's to report, not a silent
  // death by SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  // The kernel may let a sleep run over by its timer slack (50 us by default); a paced step
  // sleeps 50 ms dozens of times in a row, so ask for sleeps to end on time.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  return std::unique_ptr<X11Backend>(new X11Backend(std::move(m)));
}

// --- Displays ---

Size X11Backend::primaryScreenSize() {
  if (impl_->modes)
    if (auto s = impl_->modes->primarySize()) return *s;
  return {DisplayWidth(impl_->dpy, impl_->screen), DisplayHeight(impl_->dpy, impl_->screen)};
}

Rect X11Backend::desktopRect() {
  if (impl_->modes)
    if (auto r = impl_->modes->desktopRect()) return *r;
  return {0, 0, DisplayWidth(impl_->dpy, impl_->screen), DisplayHeight(impl_->dpy, impl_->screen)};
}

Rect X11Backend::workArea() {
  if (auto r = x11::workArea(impl_->dpy, impl_->atoms)) return *r;
  return desktopRect();
}

double X11Backend::displayScale() {
  const char* res = XResourceManagerString(impl_->dpy);
  return x11::scaleFromResources(res ? res : "");
}

bool X11Backend::claimDisplay() {
  Impl& m = *impl_;
  if (m.lock) return true;
  const Atom selection = x11::lessonSelection(m.dpy, m.screen);
  Window owner = None;
  {
    // Two starts at once: the first to look under the grab takes it, the second sees it taken.
    x11::ServerGrab grab(m.dpy);
    owner = XGetSelectionOwner(m.dpy, selection);
    if (owner == None) {
      XSetWindowAttributes a{};
      a.override_redirect = True;
      m.lock =
          XCreateWindow(m.dpy, m.root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect, &a);
      XSetSelectionOwner(m.dpy, selection, m.lock, CurrentTime);
      // Kept on the server and not given back: an earlier lesson was killed, and its guard
      // with it. What it saved is the display's own size, not the one it switched to.
      const x11::LeftOver left = x11::restoreLeftOver(m.dpy, m.atoms);
      if (left.restored) m.knownScreen = left.restored->screen;
      if (!left.warning.empty()) std::fprintf(stderr, "incline-lab: warning: %s\n", left.warning.c_str());
      m.nameWindowOnLock();
    }
  }
  if (owner == None) return true;

  // The running lesson's window to the front, as a taskbar would ask for it.
  const auto named = x11::readCardinals(m.dpy, owner, m.atoms.INCLINE_LAB_WINDOW, XA_WINDOW);
  const Window running = named && !named->empty() ? static_cast<Window>((*named)[0]) : None;
  if (const std::string why = x11::whyNotForward(m.dpy, m.atoms, running); !why.empty())
    std::fprintf(stderr, "incline-lab: a lesson already runs on this display, but %s; nothing was switched\n",
                 why.c_str());
  if (running) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = running;
    ev.xclient.message_type = m.atoms.NET_ACTIVE_WINDOW;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2;  // on the user's behalf
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(m.dpy, m.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XRaiseWindow(m.dpy, running);
    if (!x11::runningWindowManager(m.dpy, m.atoms))
      XSetInputFocus(m.dpy, running, RevertToParent, CurrentTime);
    XSync(m.dpy, False);
  }
  return false;
}

void X11Backend::setDisplayMode(int width, int height) {
  Impl& m = *impl_;
  if (!m.modes || width <= 0 || height <= 0) return;
  if (!m.saved) {
    // The first switch. Nothing switched, nothing to guard: a display already at that size, or
    // one that has no such mode.
    if (!m.modes->wouldChange(width, height)) return;
    if (!m.guard.start(m.token)) {
      std::fprintf(stderr,
                   "incline-lab: warning: the display guard could not be started (%s); should the program "
                   "be killed, its next start gives the display back\n",
                   x11::describeError(errno).c_str());
    }
    x11::ServerGrab grab(m.dpy);
    const std::optional<Size> primary = m.modes->primarySize();
    std::optional<x11::ScreenSize> screen = m.modes->screenSize();
    if (screen && m.knownScreen && screen->px == m.knownScreen->px) screen = m.knownScreen;
    if (!primary || !screen) return;
    m.saved = x11::SavedMode{*primary, *screen};
    x11::keepOnServer(m.dpy, m.atoms, *m.saved, {m.token, {width, height}});
    m.modes->setMode(width, height, m.saved->screen);
    return;
  }
  const bool back = width == m.saved->primary.w && height == m.saved->primary.h;
  if (back && !m.modes->primarySize()) {
    // Its output turned off meanwhile: there is no mode to give back, and whoever turned it
    // off decides what it shows when it is on again.
    std::fprintf(stderr,
                 "incline-lab: warning: the display was turned off while the lesson ran; it is left as it "
                 "is, not switched back to %d x %d\n",
                 m.saved->primary.w, m.saved->primary.h);
    {
      x11::ServerGrab grab(m.dpy);
      x11::forgetOnServer(m.dpy, m.atoms);
    }
    XSync(m.dpy, False);
    m.saved.reset();
    m.guard.release();
    return;
  }
  {
    x11::ServerGrab grab(m.dpy);
    m.modes->setMode(width, height, m.saved->screen);
    if (back) x11::forgetOnServer(m.dpy, m.atoms);
  }
  if (!back) return;
  XSync(m.dpy, False);
  m.saved.reset();
  m.guard.release();
}

// --- The window ---

Size X11Backend::frameExtents() {
  Impl& m = *impl_;
  if (!m.extents) {
    m.ensureWindow();
    m.windowManager = x11::runningWindowManager(m.dpy, m.atoms) != 0;
    m.extents = m.windowManager
                    ? x11::requestFrameExtents(m.dpy, m.atoms, m.window, monotonicMs() + kFrameExtentsWaitMs)
                          .value_or(x11::Extents{})
                    : x11::Extents{};
  }
  return {m.extents->left + m.extents->right, m.extents->top + m.extents->bottom};
}

bool X11Backend::openWindow(const WindowSpec& request) {
  Impl& m = *impl_;
  if (m.opened) return true;
  if (!m.extents) frameExtents();
  if (m.windowGone) return false;
  const Size client{std::max(request.client.w, 1), std::max(request.client.h, 1)};
  XMoveResizeWindow(m.dpy, m.window, request.position.x, request.position.y, static_cast<unsigned>(client.w),
                    static_cast<unsigned>(client.h));
  x11::setCaption(m.dpy, m.atoms, m.window, request.caption);
  x11::setSizeHints(m.dpy, m.window, request.position, client, request.dialogFrame);
  x11::setDialogFrame(m.dpy, m.atoms, m.window, request.dialogFrame);
  x11::setWindowRoles(m.dpy, m.atoms, m.window, request.topmost);
  XMapRaised(m.dpy, m.window);
  XFlush(m.dpy);
  // Made while the server and the window manager map the window.
  m.frame = x11::WindowFrame::create(m.dpy, m.window, m.visual, m.depth, client, request.wholeFrame);
  if (!m.frame) return false;
  m.opened = true;
  return true;
}

void X11Backend::hideWindow() {
  Impl& m = *impl_;
  if (!m.window || !m.opened || m.windowGone) return;
  XWithdrawWindow(m.dpy, m.window, m.screen);
  XFlush(m.dpy);
}

void X11Backend::setIcon(const std::uint32_t* argb, int width, int height, int stride) {
  Impl& m = *impl_;
  m.icon = x11::netWmIcon(argb, width, height, stride);
  if (m.window) x11::setIconProperty(m.dpy, m.atoms, m.window, m.icon);
}

void X11Backend::setCursor(Cursor c) {
  Impl& m = *impl_;
  if (c == m.cursor) return;
  m.cursor = c;
  if (!m.window || m.windowGone) return;
  ::Cursor& shape = c == Cursor::IBeam ? m.ibeam : m.arrow;
  if (!shape) shape = XCreateFontCursor(m.dpy, c == Cursor::IBeam ? XC_xterm : XC_left_ptr);
  XDefineCursor(m.dpy, m.window, shape);
  XFlush(m.dpy);
}

// --- Frames ---

Frame X11Backend::acquireFrame(const Rect& area) {
  return impl_->frame ? impl_->frame->acquire(area) : Frame{};
}

void X11Backend::presentFrame(const Rect* rects, int count) {
  Impl& m = *impl_;
  if (!m.frame || count <= 0) return;
  m.frame->put(rects, count);
  // On its way now, not at the next wait for an event: the first frame is followed by the
  // handing out of the other pages' pictures, which waits for them to be drawn.
  XFlush(m.dpy);
}

// --- Events and time ---

WaitResult X11Backend::waitEvent(Event& e, std::uint64_t deadlineMs) {
  Impl& m = *impl_;
  // What was presented goes out before anything is waited for: the look at the socket below
  // sends what is queued first, and comes before every wait.
  bool slept = false;  // and the wait ran out with nothing to read
  for (;;) {
    if (m.takeSignal()) m.push(eventOf(Event::Type::Close));
    if (!m.queue.empty()) {
      e = std::move(m.queue.front());
      m.queue.pop_front();
      return WaitResult::Event;
    }
    // What Xlib holds, else what the socket holds (after sending what we have), not blocking.
    if (!slept && (XQLength(m.dpy) > 0 || XEventsQueued(m.dpy, QueuedAfterFlush) > 0)) {
      while (XQLength(m.dpy) > 0) {
        XEvent ev;
        XNextEvent(m.dpy, &ev);
        m.handle(ev);
      }
      continue;
    }
    const std::uint64_t now = monotonicMs();
    if (now >= deadlineMs) {
      // Inside a step's pause too, a screen reader's questions are answered.
      if (m.a11y) m.a11y->poll();
      return WaitResult::Deadline;
    }
    int timeout =
        deadlineMs == kNoDeadline ? -1 : static_cast<int>(std::min<std::uint64_t>(deadlineMs - now, INT_MAX));
    // The X connection, the signal pipe, the session bus while a screen reader is waited for
    // (each ignored while it is -1) and the accessibility bus.
    constexpr int kBusFds = 16;
    pollfd fds[3 + kBusFds] = {{ConnectionNumber(m.dpy), POLLIN, 0},
                               {signalPipe[0], POLLIN, 0},
                               {m.status ? m.status->fd() : -1, POLLIN, 0}};
    const int bus = m.a11y ? m.a11y->prepare(fds + 3, kBusFds, &timeout) : 0;
    const int ready = poll(fds, 3 + bus, timeout);
    // What the bridge did may have queued a message (a press): the caller looks at its timers.
    if (m.a11y && m.a11y->dispatch(fds + 3, bus)) return WaitResult::Deadline;
    if (fds[2].revents && m.statusChanged()) return WaitResult::Deadline;
    slept = ready == 0;
  }
}

std::uint64_t X11Backend::ticksMs() { return monotonicMs(); }

void X11Backend::sleepMs(int ms) {
  // What was presented is shown while we sleep.
  XFlush(impl_->dpy);
  timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  if (ms <= 0) return;
  // A signal cuts the sleep short; it is the event wait's to report, the sleep goes on.
  while (nanosleep(&t, &t) == -1 && errno == EINTR) {
  }
}

// --- Clipboard ---

std::string X11Backend::clipboardText(std::size_t maxBytes) {
  impl_->ensureWindow();
  return impl_->clipboard.paste(maxBytes, impl_->lastTime);
}

void X11Backend::setClipboardText(const std::string& text) {
  impl_->ensureWindow();
  impl_->clipboard.copy(text, impl_->lastTime);
}

// --- Accessibility ---

namespace {

// The bridge module beside the executable (a build tree), else where it is installed.
void* loadBridgeModule() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string path(exe, static_cast<std::size_t>(n));
    path.resize(path.rfind('/') + 1);
    if (void* h = dlopen((path + atspi::kModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
  }
#ifdef INCLINE_ATSPI_DIR
  return dlopen((std::string(INCLINE_ATSPI_DIR "/") + atspi::kModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL);
#else
  return nullptr;
#endif
}

}  // namespace

atspi::Module* X11Backend::Impl::loadBridge(AccessibleTree& t) {
  void* lib = loadBridgeModule();
  auto open = lib ? reinterpret_cast<atspi::OpenFn>(dlsym(lib, atspi::kOpenSymbol)) : nullptr;
  if (!open) return nullptr;
  auto origin = [](void* context) {
    Impl& self = *static_cast<Impl*>(context);
    int x = 0, y = 0;
    ::Window child = 0;
    if (self.window) XTranslateCoordinates(self.dpy, self.window, self.root, 0, 0, &x, &y, &child);
    return Point{x, y};
  };
  return open(&t, origin, this);
}

AccessibleEvents* X11Backend::startAccessibility(AccessibleTree& tree) {
  Impl& m = *impl_;
  if (m.a11y || m.tree) return m.a11y;
  m.tree = &tree;
  m.status = atspi::watchSessionStatus();
  if (!m.status || !m.status->enabled()) return nullptr;
  m.status.reset();
  m.a11y = m.loadBridge(tree);
  return m.a11y;
}

std::optional<int> runAsDisplayGuard() { return x11::runAsDisplayGuard(); }

void keepHeapsSmall() { mallopt(M_ARENA_MAX, 2); }

std::string addressSpaceShortage() {
  // Below this the picture library itself may abort when its memory runs out (the program at
  // its peak maps about 200 MB, most of it reserved for threads it can do without).
  constexpr rlim_t kNeeded = rlim_t{160} << 20;
  rlimit r{};
  if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY || r.rlim_cur >= kNeeded) return {};
  return "ulimit -v allows " + std::to_string(r.rlim_cur >> 20) +
         " MB of address space, and the lesson needs " + std::to_string(kNeeded >> 20) + " MB";
}

std::string memoryLimitNote() {
  rlimit r{};
  if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return {};
  return " (ulimit -v allows " + std::to_string(r.rlim_cur >> 20) + " MB)";
}

}  // namespace platform
