// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "platform/sdl/x11_present.h"
#include "platform/sdl/xrandr_mode.h"

namespace platform {

namespace {

// The event type our timer ticks arrive as; registered once, read by SDL's timer thread.
std::atomic<Uint32> timerEventType{0};

// Runs on SDL's timer thread: it only queues the tick, whose generation says which start of
// which timer it belongs to. The window's thread does everything else.
Uint32 postTick(Uint32, void* generation) {
  SDL_Event ev{};
  ev.type = timerEventType.load();
  ev.user.data1 = generation;
  SDL_PushEvent(&ev);
  return 0;  // one-shot
}

unsigned toMods(Uint16 m) {
  unsigned r = 0;
  if (m & KMOD_SHIFT) r |= ModShift;
  if (m & KMOD_CTRL) r |= ModCtrl;
  if (m & KMOD_ALT) r |= ModAlt;
  return r;
}

Key toKey(const SDL_Keysym& k, char* letter) {
  switch (k.sym) {
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_F4:
      return Key::F4;
    default:
      break;
  }
  // A Latin layout names the letter (so Ctrl+C is where the layout has C); under a Cyrillic
  // one the key's place does, as the system the program was made for has it.
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) {
    *letter = static_cast<char>('A' + (k.sym - SDLK_a));
    return Key::Letter;
  }
  if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z) {
    *letter = static_cast<char>('A' + (k.scancode - SDL_SCANCODE_A));
    return Key::Letter;
  }
  return Key::Other;
}

}  // namespace

SdlBackend::SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::create(std::string* error) {
  // The window surface, not OpenGL: loading GL costs ~100 MB and half a second at start.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  // SIGINT and SIGTERM arrive as SDL_QUIT, so a terminated program still closes its window the
  // ordinary way and switches the display back.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
  // An ordinary desktop window: the screen saver may run, the compositor stays on, and a click
  // on the inactive window presses what it lands on.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
#ifdef __linux__
  // A desktop session only: without one, SDL would take over the console through KMS/DRM.
  // Wayland only where there is one, as its client library complains aloud of a missing one.
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    if (error) {
      const char* display = SDL_getenv("DISPLAY");
      if (!display || !*display)
        *error = "no display to show it on (DISPLAY is not set)";
      else
        *error = std::string("the display ") + display + " does not answer (" + SDL_GetError() + ")";
    }
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  if (!timerEventType.load()) timerEventType = SDL_RegisterEvents(1);
  b->timerEventType_ = timerEventType.load();
  if (b->videoDriver() == "x11") b->x11_ = X11Display::open();
  return b;
}

SdlBackend::~SdlBackend() {
  for (const auto& [id, t] : timers_) SDL_RemoveTimer(t.sdlId);
  timers_.clear();
  if (arrow_) SDL_FreeCursor(arrow_);
  if (ibeam_) SDL_FreeCursor(ibeam_);
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  x11_.reset();
  SDL_Quit();
}

std::string SdlBackend::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

// --- Displays ---

Size SdlBackend::primaryScreenSize() {
  if (x11_)
    if (auto s = x11_->primarySize()) return *s;
  SDL_DisplayMode m;
  if (SDL_GetCurrentDisplayMode(0, &m) == 0) return {m.w, m.h};
  SDL_Rect r;
  if (SDL_GetDisplayBounds(0, &r) == 0) return {r.w, r.h};
  return {};
}

Rect SdlBackend::desktopRect() {
  // SDL keeps the display bounds it found at start; after our own switch the server knows better.
  if (x11_)
    if (auto r = x11_->desktopRect()) return *r;
  int n = SDL_GetNumVideoDisplays();
  bool any = false;
  SDL_Rect all{};
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) != 0) continue;
    if (!any)
      all = r;
    else
      SDL_UnionRect(&all, &r, &all);
    any = true;
  }
  return {all.x, all.y, all.w, all.h};
}

void SdlBackend::setDisplayMode(int width, int height) {
  if (x11_ && width > 0 && height > 0) x11_->setMode(width, height);
}

// --- The window ---

bool SdlBackend::createWindow(const std::string& caption, int clientWidth, int clientHeight) {
  if (window_) {
    SDL_SetWindowTitle(window_, caption.c_str());
    if (x11_)
      if (unsigned long xid = x11WindowOf(window_)) x11_->setWindowName(xid, caption);
    setClientSize(clientWidth, clientHeight);
    return true;
  }
  client_ = {std::max(clientWidth, 1), std::max(clientHeight, 1)};
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, client_.w,
                             client_.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
  if (!window_) return false;
  // The form sizes the window by its outer size before showing it, so it needs the frame now;
  // a window manager draws one only once the window is mapped, but it can tell it in advance.
  if (x11_) {
    if (unsigned long xid = x11WindowOf(window_)) {
      x11_->setWindowName(xid, caption);
      x11_->setDialogFrame(xid);
      if (auto e = x11_->requestFrameExtents(xid, 200))
        requestedFrame_ = {e->left, e->top, e->right, e->bottom};
    }
  }
  frameUsed_ = borders();
  outer_ = {client_.w + frameUsed_.left + frameUsed_.right, client_.h + frameUsed_.top + frameUsed_.bottom};
  applyIcon();
  SDL_StartTextInput();
  return true;
}

SdlBackend::Borders SdlBackend::borders() {
  Borders b;
  if (window_ && SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) == 0 &&
      b != Borders{})
    return b;
  return requestedFrame_;
}

Size SdlBackend::frameExtents() {
  Borders b = borders();
  return {b.left + b.right, b.top + b.bottom};
}

void SdlBackend::setClientSize(int width, int height) {
  client_ = {std::max(width, 1), std::max(height, 1)};
  frameUsed_ = borders();
  outer_ = {client_.w + frameUsed_.left + frameUsed_.right, client_.h + frameUsed_.top + frameUsed_.bottom};
  if (!window_) return;
  SDL_SetWindowSize(window_, client_.w, client_.h);
  if (shown_) place();
}

Size SdlBackend::clientSize() {
  if (!window_) return client_;
  Size s;
  SDL_GetWindowSize(window_, &s.w, &s.h);
  return s;
}

// SDL places a window by its client area and moves the X window to that less the frame SDL
// knows of (none before the window manager has put one around it); the window manager then puts
// the frame's corner where the X window was asked to go. So the outer corner lands at
// (left, top) whether or not SDL knows the frame yet.
void SdlBackend::place() {
  Borders b;
  if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
  int x = left_ + b.left, y = top_ + b.top, cx = 0, cy = 0;
  SDL_GetWindowPosition(window_, &cx, &cy);
  if (cx != x || cy != y) SDL_SetWindowPosition(window_, x, y);
}

// A window manager that did not answer the request in advance reports its frame once the window
// is up. The outer size is what the form set, so the client gives way: it shrinks by the frame
// and the outer corner stays where it was put. The form still composes its full client area;
// what lies beyond the smaller window is cut off, as on a fixed dialog.
void SdlBackend::refitToFrame() {
  if (!window_ || !shown_) return;
  Borders b = borders();
  if (b == frameUsed_) return;
  frameUsed_ = b;
  SDL_SetWindowSize(window_, std::max(outer_.w - b.left - b.right, 1),
                    std::max(outer_.h - b.top - b.bottom, 1));
  place();
}

void SdlBackend::showWindow(int left, int top) {
  if (!window_) return;
  left_ = left;
  top_ = top;
  place();
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  shown_ = true;
  refitToFrame();
}

void SdlBackend::hideWindow() {
  if (window_) SDL_HideWindow(window_);
  shown_ = false;
}

void SdlBackend::setIcon(const std::uint32_t* argb, int width, int height, int stride) {
  if (!argb || width <= 0 || height <= 0) return;
  // SDL wants straight alpha.
  icon_.assign(static_cast<std::size_t>(width) * height, 0);
  iconSize_ = {width, height};
  for (int y = 0; y < height; ++y) {
    auto* row =
        reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) + y * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = row[x], a = p >> 24;
      if (a != 0 && a != 255) {
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>((c * 255 + a / 2) / a, 255); };
        p = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
      }
      icon_[static_cast<std::size_t>(y) * width + x] = p;
    }
  }
  applyIcon();
}

// Kept, so that an icon given before the window exists still reaches it.
void SdlBackend::applyIcon() {
  if (!window_ || icon_.empty()) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon_.data(), iconSize_.w, iconSize_.h, 32,
                                                      iconSize_.w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

std::uint32_t* SdlBackend::frameBuffer(int width, int height, int& stride) {
  if (!window_) return nullptr;
  if (presenter_ && (presenter_->width() != width || presenter_->height() != height)) {
    presenter_.reset();
    presenterTried_ = false;
  }
  if (!presenterTried_) {
    presenterTried_ = true;
    presenter_ = X11Presenter::create(window_, width, height);
  }
  if (presenter_) return presenter_->pixels(stride);
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->w != width || s->h != height || s->format->BytesPerPixel != 4) return nullptr;
  const Uint32 fmt = s->format->format;
  if (fmt != SDL_PIXELFORMAT_RGB888 && fmt != SDL_PIXELFORMAT_ARGB8888) return nullptr;
  stride = s->pitch;
  return static_cast<std::uint32_t*>(s->pixels);
}

void SdlBackend::present(const std::uint32_t* argb, int width, int height, int stride, const Rect* rects,
                         int count) {
  if (!window_ || !argb || count <= 0) return;
  if (presenter_) {
    int stride0 = 0;
    if (argb == presenter_->pixels(stride0)) {
      presenter_->put(rects, count);
      return;
    }
  }
  SDL_Surface* s = SDL_GetWindowSurface(window_);  // cheap once made; remade after a resize
  if (!s) return;
  const int w = std::min(width, s->w), h = std::min(height, s->h);
  const Uint32 fmt = s->format->format;
  const bool direct = fmt == SDL_PIXELFORMAT_RGB888 || fmt == SDL_PIXELFORMAT_ARGB8888;
  std::vector<SDL_Rect> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    int x0 = std::max(rects[i].x, 0), y0 = std::max(rects[i].y, 0);
    int x1 = std::min(rects[i].x + rects[i].w, w), y1 = std::min(rects[i].y + rects[i].h, h);
    if (x1 <= x0 || y1 <= y0) continue;
    const auto* src = reinterpret_cast<const std::uint8_t*>(argb) + y0 * stride + x0 * 4;
    auto* dst = static_cast<std::uint8_t*>(s->pixels) + y0 * s->pitch + x0 * s->format->BytesPerPixel;
    if (src == dst) {
      // Composed in place (frameBuffer): nothing to copy.
    } else if (direct) {
      // The frame is opaque, so premultiplied ARGB is plain XRGB.
      for (int y = y0; y < y1; ++y, src += stride, dst += s->pitch)
        std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * 4);
    } else {
      SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_ARGB8888, src, stride, fmt, dst, s->pitch);
    }
    out.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  if (!out.empty()) SDL_UpdateWindowSurfaceRects(window_, out.data(), static_cast<int>(out.size()));
}

void SdlBackend::setCursor(Cursor c) {
  if (c == cursor_ && (arrow_ || ibeam_)) return;
  SDL_Cursor*& slot = c == Cursor::IBeam ? ibeam_ : arrow_;
  if (!slot)
    slot = SDL_CreateSystemCursor(c == Cursor::IBeam ? SDL_SYSTEM_CURSOR_IBEAM : SDL_SYSTEM_CURSOR_ARROW);
  if (!slot) return;
  SDL_SetCursor(slot);
  cursor_ = c;
}

// --- Input ---

bool SdlBackend::translate(const void* p, Event& e) {
  const SDL_Event& s = *static_cast<const SDL_Event*>(p);
  using T = Event::Type;
  e = Event{};
  switch (s.type) {
    case SDL_QUIT:
      e.type = T::Close;
      return true;
    case SDL_WINDOWEVENT:
      switch (s.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          e.type = T::Close;
          return true;
        case SDL_WINDOWEVENT_LEAVE:
          e.type = T::MouseLeave;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          refitToFrame();
          e.type = T::Expose;
          return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MOVED:
          refitToFrame();
          return false;
        default:
          return false;
      }
    case SDL_MOUSEMOTION:
      e.type = T::MouseMove;
      e.x = s.motion.x;
      e.y = s.motion.y;
      e.mods = toMods(static_cast<Uint16>(SDL_GetModState()));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (s.button.button < SDL_BUTTON_LEFT || s.button.button > SDL_BUTTON_RIGHT) return false;
      e.type = s.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
      e.x = s.button.x;
      e.y = s.button.y;
      e.button = s.button.button;  // SDL counts left 1, middle 2, right 3, as we do
      e.clicks = std::max<int>(s.button.clicks, 1);
      e.mods = toMods(static_cast<Uint16>(SDL_GetModState()));
      return true;
    case SDL_KEYDOWN:
      e.type = T::KeyDown;
      e.key = toKey(s.key.keysym, &e.letter);
      e.mods = toMods(s.key.keysym.mod);
      return true;
    case SDL_TEXTINPUT:
      e.type = T::Text;
      e.text = s.text.text;
      return true;
    default:
      break;
  }
  if (s.type == timerEventType_ && timerEventType_ != 0) {
    // A tick of a timer stopped or started again since has a generation no timer holds.
    auto gen = reinterpret_cast<std::uintptr_t>(s.user.data1);
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.generation != gen) continue;
      e.type = T::Timer;
      e.timerId = it->first;
      timers_.erase(it);
      return true;
    }
  }
  return false;
}

bool SdlBackend::pollEvent(Event& e) {
  SDL_Event s;
  while (SDL_PollEvent(&s))
    if (translate(&s, e)) return true;
  return false;
}

bool SdlBackend::waitEvent(Event& e) {
  SDL_Event s;
  while (SDL_WaitEvent(&s))
    if (translate(&s, e)) return true;
  return false;
}

// --- Time ---

std::uint64_t SdlBackend::ticksMs() { return SDL_GetTicks64(); }

void SdlBackend::sleepMs(int ms) {
#ifdef __linux__
  // The kernel may let a sleep run over by its timer slack (50 us by default); a paced step
  // sleeps 50 ms dozens of times in a row, so ask for the sleep to end on time.
  static const bool tight = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)tight;
#endif
  SDL_Delay(static_cast<Uint32>(std::max(ms, 0)));
}

void SdlBackend::startTimer(int id, int intervalMs) {
  stopTimer(id);
  std::uintptr_t gen = nextGeneration_++;
  SDL_TimerID t =
      SDL_AddTimer(static_cast<Uint32>(std::max(intervalMs, 1)), postTick, reinterpret_cast<void*>(gen));
  if (t) timers_[id] = {t, gen};
}

void SdlBackend::stopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  SDL_RemoveTimer(it->second.sdlId);
  timers_.erase(it);
}

// --- Clipboard ---

std::string SdlBackend::clipboardText() {
  char* t = SDL_GetClipboardText();
  if (!t) return {};
  std::string r = t;
  SDL_free(t);
  return r;
}

void SdlBackend::setClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace platform
