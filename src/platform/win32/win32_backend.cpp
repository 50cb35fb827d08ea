// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_backend.h"

#include "platform/win32/windows_api.h"
// Needs <windows.h> before it.
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>

#include "platform/win32/clipboard.h"
#include "platform/win32/dib_frame.h"
#include "platform/win32/display_guard.h"
#include "platform/win32/display_modes.h"
#include "platform/win32/msaa_bridge.h"
#include "platform/win32/translate.h"
#include "platform/win32/window_manager.h"
#include "platform/window_backend.h"

namespace platform {

namespace {

using win32::makeEvent;

// Held while a lesson runs in this desktop session: two would each save the display mode the
// other had switched to and give that back.
constexpr wchar_t kLessonMutex[] = L"Local\\InclineLabLesson";
// Sent by a second start to the running lesson's window: come back and to the front.
constexpr wchar_t kShowLessonMessage[] = L"InclineLabShowLesson";

// What a crash must undo, read by the crash handler without the back end (which may be what
// broke): the lesson's window and whether the display is switched.
std::atomic<HWND> crashWindow{nullptr};
std::atomic<bool> crashSwitched{false};
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

// A crash gives the display back and takes the topmost window away before the system's report
// of it shows, so that the report is seen and answered on the user's own display.
LONG WINAPI onCrash(EXCEPTION_POINTERS* info) {
  if (crashSwitched.exchange(false)) ChangeDisplaySettingsA(nullptr, 0);
  if (HWND w = crashWindow.load()) {
    SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    ShowWindowAsync(w, SW_HIDE);
  }
  return previousFilter ? previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

void installCrashHandler() {
  static const bool installed = [] {
    previousFilter = SetUnhandledExceptionFilter(onCrash);
    return true;
  }();
  (void)installed;
}

// The lesson's window on Windows: its parts are in the files beside this one (translate,
// clipboard, dib_frame, window_manager, display_modes, display_guard, msaa_bridge); here they
// are put together behind the seam, with the clock and the window procedure.
class Win32Backend final : public Backend {
 public:
  Win32Backend(std::unique_ptr<win32::DisplayModeApi> modes, bool guarded);
  ~Win32Backend() override;
  bool init(std::string* error);

  INCLINE_SYSTEM_WINDOW_BACKEND;

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
  void push(Event e) { queue_.push_back(std::move(e)); }
  void mouseMove(LPARAM lp);
  void mouseDown(int button, int clicks, LPARAM lp);
  void mouseUp(int button, LPARAM lp);
  HCURSOR currentCursor() const { return cursor_ == Cursor::IBeam ? ibeam_ : arrow_; }
  LRESULT getObject(WPARAM wp, LPARAM lp);

  std::unique_ptr<win32::DisplayModeApi> modes_;
  win32::DisplaySwitch switch_;
  win32::DisplayGuard guard_;
  HINSTANCE instance_ = nullptr;
  bool classRegistered_ = false;
  bool periodSet_ = false;
  win32::Handle lesson_;  // kLessonMutex, once claimed
  UINT showLessonMessage_ = 0;
  LARGE_INTEGER frequency_{};
  HWND hwnd_ = nullptr;
  bool topmost_ = false;  // asked for: held while the lesson is the active window
  std::unique_ptr<win32::WindowFrame> frame_;
  Size client_;
  win32::Clipboard clipboard_;
  HCURSOR arrow_ = nullptr;
  HCURSOR ibeam_ = nullptr;
  Cursor cursor_ = Cursor::Arrow;
  bool mouseInside_ = false;
  unsigned buttonsDown_ = 0;
  win32::TypedText typed_;
  std::deque<Event> queue_;
  AccessibleTree* tree_ = nullptr;
  std::unique_ptr<win32::MsaaBridge> msaa_;
};

Win32Backend::Win32Backend(std::unique_ptr<win32::DisplayModeApi> modes, bool guarded)
    : modes_(std::move(modes)), switch_(*modes_) {
  switch_.onSwitched = [this, guarded] {
    crashSwitched = true;
    if (guarded && !guard_.running() && !guard_.start())
      std::fprintf(stderr, "incline-lab: warning: the display guard could not be started (error %lu)\n",
                   GetLastError());
  };
  switch_.onGivenBack = [this] {
    crashSwitched = false;
    guard_.release();
  };
}

bool Win32Backend::init(std::string* error) {
  instance_ = GetModuleHandleW(nullptr);
  installCrashHandler();
  showLessonMessage_ = RegisterWindowMessageW(kShowLessonMessage);
  QueryPerformanceFrequency(&frequency_);
  // Sleep and waits end within a millisecond instead of a 15.6 ms system tick: a paced step
  // pauses 50 ms, dozens of times in a row.
  periodSet_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  arrow_ = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  ibeam_ = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
  if (!win32::registerWindowClass(instance_, windowProc, arrow_, error)) return false;
  classRegistered_ = true;
  return true;
}

Win32Backend::~Win32Backend() {
  // Ended without the display given back (the program's own request never came).
  switch_.giveBack();
  msaa_.reset();
  if (hwnd_) {
    HWND mine = hwnd_;
    crashWindow.compare_exchange_strong(mine, nullptr);
    DestroyWindow(hwnd_);
  }
  frame_.reset();
  if (classRegistered_) win32::unregisterWindowClass(instance_);
  if (periodSet_) timeEndPeriod(1);
}

// The system makes a named mutex or opens the one that exists in one step, and lets go of it
// when its holder ends, however it ends.
bool Win32Backend::claimDisplay() {
  if (lesson_) return true;
  win32::Handle m(CreateMutexW(nullptr, FALSE, kLessonMutex));
  if (!m) return true;  // nothing to tell by: this one runs
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    lesson_ = std::move(m);
    return true;
  }
  m.reset();
  if (HWND running = FindWindowW(win32::kWindowClass, nullptr)) {
    // Started by the user, this start may hand the foreground on: the lesson takes it itself,
    // after it has come back from wherever it was (minimised, or hidden by the system's own
    // idea of minimised, which a window without a minimise box does not report).
    DWORD pid = 0;
    GetWindowThreadProcessId(running, &pid);
    if (pid) AllowSetForegroundWindow(pid);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(running, showLessonMessage_, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
  }
  return false;
}

// --- Displays ---

Size Win32Backend::primaryScreenSize() { return modes_->toldSize(); }

Rect Win32Backend::desktopRect() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

Rect Win32Backend::workArea() { return win32::workArea(desktopRect()); }

double Win32Backend::displayScale() { return win32::displayScale(); }

void Win32Backend::setDisplayMode(int width, int height) { switch_.request(width, height); }

// --- The window ---

Size Win32Backend::frameExtents() { return win32::dialogFrameExtents(); }

bool Win32Backend::openWindow(const WindowSpec& request) {
  if (hwnd_) return true;
  client_ = {std::max(request.client.w, 1), std::max(request.client.h, 1)};
  hwnd_ = win32::createWindow(instance_, request, client_, this);
  if (!hwnd_) return false;
  topmost_ = request.topmost;
  crashWindow = hwnd_;
  frame_ = win32::WindowFrame::create(hwnd_, client_);
  if (!frame_) {
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    return false;
  }
  clipboard_.attach(hwnd_);
  win32::showWindow(hwnd_);
  return true;
}

void Win32Backend::hideWindow() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

// The program's icon is MAINICON among its resources, at every size the shell asks for; the
// caption of a dialog frame shows none.
void Win32Backend::setIcon(const std::uint32_t*, int, int, int) {}

void Win32Backend::setCursor(Cursor c) {
  cursor_ = c;
  if (mouseInside_ || buttonsDown_) SetCursor(currentCursor());
}

// --- Frames ---

Frame Win32Backend::acquireFrame(const Rect&) { return frame_ ? frame_->acquire() : Frame{}; }

void Win32Backend::presentFrame(const Rect* rects, int count) {
  if (frame_) frame_->put(rects, count);
}

// --- Events and time ---

WaitResult Win32Backend::waitEvent(Event& e, std::uint64_t deadlineMs) {
  for (;;) {
    if (!queue_.empty()) {
      e = std::move(queue_.front());
      queue_.pop_front();
      return WaitResult::Event;
    }
    MSG m;
    if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        push(makeEvent(Event::Type::Close));
        continue;
      }
      TranslateMessage(&m);
      DispatchMessageW(&m);
      // A screen reader's call (a message to COM's window) may have queued a press.
      if (msaa_ && msaa_->takeActed()) return WaitResult::Deadline;
      continue;
    }
    const std::uint64_t now = ticksMs();
    if (now >= deadlineMs) return WaitResult::Deadline;
    const DWORD timeout = deadlineMs == kNoDeadline
                              ? INFINITE
                              : static_cast<DWORD>(std::min<std::uint64_t>(deadlineMs - now, 0x7FFFFFF0));
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// Sleep overshoots by a fraction of a millisecond even at a 1 ms timer period (Wine's by 0.2
// ms), 92 times in the pull up the board: the last millisecond is waited out on the clock.
void Win32Backend::sleepMs(int ms) {
  if (ms <= 0) return;
  LARGE_INTEGER now, until;
  QueryPerformanceCounter(&now);
  until.QuadPart = now.QuadPart + frequency_.QuadPart * ms / 1000;
  if (ms > 1) Sleep(static_cast<DWORD>(ms - 1));
  for (QueryPerformanceCounter(&now); now.QuadPart < until.QuadPart; QueryPerformanceCounter(&now)) Sleep(0);
}

std::uint64_t Win32Backend::ticksMs() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  const auto n = static_cast<std::uint64_t>(c.QuadPart), f = static_cast<std::uint64_t>(frequency_.QuadPart);
  return n / f * 1000 + n % f * 1000 / f;
}

LRESULT CALLBACK Win32Backend::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->handle(msg, wp, lp);
}

LRESULT Win32Backend::handle(UINT msg, WPARAM wp, LPARAM lp) {
  using T = Event::Type;
  switch (msg) {
    case WM_PAINT: {
      // The frame always holds what was last composed, so the window repaints from it at once,
      // also while the system runs a loop of its own (the window being dragged).
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      if (dc && frame_) frame_->paint(dc, ps.rcPaint);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        SetCursor(currentCursor());
        return TRUE;
      }
      break;

    case WM_MOUSEMOVE:
      mouseMove(lp);
      return 0;
    case WM_MOUSELEAVE:
      mouseInside_ = false;
      push(makeEvent(T::MouseLeave));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      mouseDown(1, msg == WM_LBUTTONDBLCLK ? 2 : 1, lp);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      mouseDown(2, msg == WM_MBUTTONDBLCLK ? 2 : 1, lp);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      mouseDown(3, msg == WM_RBUTTONDBLCLK ? 2 : 1, lp);
      return 0;
    case WM_LBUTTONUP:
      mouseUp(1, lp);
      return 0;
    case WM_MBUTTONUP:
      mouseUp(2, lp);
      return 0;
    case WM_RBUTTONUP:
      mouseUp(3, lp);
      return 0;
    case WM_CAPTURECHANGED:
      // Taken away (a system dialog, Alt+Tab): the form learns of the lost release from the
      // next press.
      buttonsDown_ = 0;
      return 0;

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      bool accessKey = false;
      push(win32::keyDown(wp, lp, win32::currentMods(), &accessKey));
      // The bench's access keys are not passed on: the system would look for a menu with that
      // letter and beep.
      if (accessKey) return 0;
      // Alt+F4 and Alt+Space go on to the system as well: the close command and the system menu.
      if (msg == WM_SYSKEYDOWN) break;
      return 0;
    }
    case WM_CHAR:
      if (auto e = typed_.unit(static_cast<wchar_t>(wp), win32::currentMods())) push(std::move(*e));
      return 0;
    case WM_SYSCHAR:
      if (win32::digitAtScanCode(lp)) return 0;  // an access key, made from its WM_SYSKEYDOWN
      break;

    case WM_GETOBJECT:
      return getObject(wp, lp);

    case WM_ACTIVATE:
      if (topmost_)
        win32::keepTopmostWhileActive(hwnd_, LOWORD(wp) != WA_INACTIVE, reinterpret_cast<HWND>(lp));
      break;

    case WM_CLOSE:
      push(makeEvent(T::Close));
      return 0;
    case WM_QUERYENDSESSION:
      // The session ends: close the ordinary way.
      push(makeEvent(T::Close));
      return TRUE;
    case WM_ENDSESSION:
      if (wp) {
        // The process may be ended as soon as this returns, in the middle of a step whose end
        // the close waits for: the display goes back now.
        switch_.giveBack();
        push(makeEvent(T::Close));
      }
      return 0;
    default:
      if (msg == showLessonMessage_ && showLessonMessage_) {
        win32::bringBack(hwnd_);
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

// The first client's question starts the bridge, and the tree is told of it from then on.
LRESULT Win32Backend::getObject(WPARAM wp, LPARAM lp) {
  if (!tree_ || static_cast<LONG>(lp) != OBJID_CLIENT) return DefWindowProcW(hwnd_, WM_GETOBJECT, wp, lp);
  if (!msaa_) {
    msaa_ = win32::startMsaaBridge(hwnd_, *tree_);
    if (!msaa_) return DefWindowProcW(hwnd_, WM_GETOBJECT, wp, lp);
    tree_->bridgeStarted(msaa_->events());
  }
  return msaa_->getObject(wp, lp);
}

void Win32Backend::mouseMove(LPARAM lp) {
  Event e = win32::mouseEvent(Event::Type::MouseMove, lp);
  // Leaving is watched for from inside only: a captured drag also moves outside the window.
  if (!mouseInside_ && Rect{0, 0, client_.w, client_.h}.contains({e.x, e.y})) {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd_, 0};
    mouseInside_ = TrackMouseEvent(&t) != FALSE;
  }
  e.mods = win32::currentMods();
  push(std::move(e));
}

void Win32Backend::mouseDown(int button, int clicks, LPARAM lp) {
  // The mouse stays ours while a button is down, so a release outside the window still comes.
  if (!buttonsDown_) SetCapture(hwnd_);
  buttonsDown_ |= 1u << button;
  Event e = win32::mouseEvent(Event::Type::MouseDown, lp, button);
  e.clicks = clicks;
  e.mods = win32::currentMods();
  push(std::move(e));
}

void Win32Backend::mouseUp(int button, LPARAM lp) {
  Event e = win32::mouseEvent(Event::Type::MouseUp, lp, button);
  e.mods = win32::currentMods();
  push(std::move(e));
  buttonsDown_ &= ~(1u << button);
  if (!buttonsDown_ && GetCapture() == hwnd_) ReleaseCapture();
}

// --- Clipboard ---

std::string Win32Backend::clipboardText(std::size_t maxBytes) { return clipboard_.paste(maxBytes); }

void Win32Backend::setClipboardText(const std::string& text) { clipboard_.copy(text); }

// --- Accessibility ---

// Kept for a client's WM_GETOBJECT, which starts the bridge: nothing more until one asks.
AccessibleEvents* Win32Backend::startAccessibility(AccessibleTree& tree) {
  tree_ = &tree;
  return nullptr;
}

}  // namespace

std::unique_ptr<Backend> createWin32Backend(std::string* error) {
  auto b = std::make_unique<Win32Backend>(win32::systemDisplayModes(), win32::systemKeepsSwitchedModes());
  if (!b->init(error)) return nullptr;
  return b;
}

std::optional<int> runAsDisplayGuard() { return win32::runAsDisplayGuard(); }

std::unique_ptr<Backend> createWin32Backend(std::unique_ptr<win32::DisplayModeApi> modes,
                                            std::string* error) {
  auto b = std::make_unique<Win32Backend>(std::move(modes), false);
  if (!b->init(error)) return nullptr;
  return b;
}

}  // namespace platform
