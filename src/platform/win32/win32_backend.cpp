// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_backend.h"

#include "platform/win32/windows_api.h"
// Those that need <windows.h> before them.
#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/control_chars.h"
#include "platform/utf8.h"
#include "platform/win32/display_guard.h"
#include "platform/win32/display_modes.h"
#include "platform/win32/msaa_bridge.h"

namespace platform {

namespace {

constexpr wchar_t kWindowClass[] = L"InclineLabWindow";
// Held while a lesson runs in this desktop session: two would each save the display mode the
// other had switched to and give that back.
constexpr wchar_t kLessonMutex[] = L"Local\\InclineLabLesson";
// Sent by a second start to the running lesson's window: come back and to the front.
constexpr wchar_t kShowLessonMessage[] = L"InclineLabShowLesson";

// A fixed dialog frame: caption with the system menu and the close box only, no sizing border;
// the modal-frame style keeps the caption free of an icon.
constexpr DWORD kDialogStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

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

// Device pixels per inch of the system's setting (the primary display's at log-on).
UINT systemDpi() {
  using GetDpiForSystemFn = UINT(WINAPI*)();
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll"))
    if (auto f = reinterpret_cast<GetDpiForSystemFn>(
            reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem"))))
      return f();
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// UTF-16 to UTF-8, up to `maxBytes` and never through the middle of a character; a lone
// surrogate becomes U+FFFD.
std::string toUtf8(const wchar_t* w, std::size_t n, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < n && w[i]; ++i) {
    char32_t c = static_cast<char16_t>(w[i]);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(w[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (out.size() + utf8::size(c) > maxBytes) break;
    utf8::append(out, c);
  }
  return out;
}

std::wstring toUtf16(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

Event makeEvent(Event::Type type) {
  Event e;
  e.type = type;
  return e;
}

// A mouse event at the client position packed in `lp`.
Event mouseEvent(Event::Type type, LPARAM lp, int button = 1) {
  Event e = makeEvent(type);
  e.x = GET_X_LPARAM(lp);
  e.y = GET_Y_LPARAM(lp);
  e.button = button;
  return e;
}

unsigned currentMods() {
  unsigned m = 0;
  if (GetKeyState(VK_SHIFT) < 0) m |= ModShift;
  if (GetKeyState(VK_CONTROL) < 0) m |= ModCtrl;
  if (GetKeyState(VK_MENU) < 0) m |= ModAlt;
  return m;
}

// Letters by their virtual key, which names a key by its place on a Latin layout under
// Cyrillic ones too, so Ctrl+C is one key everywhere.
Key toKey(WPARAM vk, char* letter) {
  switch (vk) {
    case VK_TAB:
      return Key::Tab;
    case VK_RETURN:
      return Key::Enter;
    case VK_ESCAPE:
      return Key::Escape;
    case VK_SPACE:
      return Key::Space;
    case VK_BACK:
      return Key::Backspace;
    case VK_DELETE:
      return Key::Delete;
    case VK_INSERT:
      return Key::Insert;
    case VK_LEFT:
      return Key::Left;
    case VK_RIGHT:
      return Key::Right;
    case VK_UP:
      return Key::Up;
    case VK_DOWN:
      return Key::Down;
    case VK_HOME:
      return Key::Home;
    case VK_END:
      return Key::End;
    case VK_F4:
      return Key::F4;
    default:
      break;
  }
  if (vk >= 'A' && vk <= 'Z') {
    *letter = static_cast<char>(vk);
    return Key::Letter;
  }
  return Key::Other;
}

// The digit of a key of the main digit row, by its place (scan codes 2 to 11 on every
// keyboard), so that Alt+1 is one key under any layout; 0 for any other key.
char digitAtScanCode(LPARAM lp) {
  if (lp & (1 << 24)) return 0;  // an extended key: not of the main block
  const unsigned scan = (static_cast<unsigned>(lp) >> 16) & 0xFF;
  if (scan >= 2 && scan <= 10) return static_cast<char>('1' + (scan - 2));
  return scan == 11 ? '0' : 0;
}

class Win32Backend final : public Backend {
 public:
  Win32Backend(std::unique_ptr<win32::DisplayModeApi> modes, bool guarded);
  ~Win32Backend() override;
  bool init(std::string* error);

  bool claimDisplay() override;
  Size primaryScreenSize() override { return modes_->toldSize(); }
  Rect desktopRect() override {
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  Rect workArea() override;
  double displayScale() override;
  void setDisplayMode(int width, int height) override { switch_.request(width, height); }

  Size frameExtents() override;
  bool openWindow(const WindowSpec& request) override;
  void hideWindow() override {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
  }
  // The program's icon is MAINICON among its resources, at every size the shell asks for; the
  // caption of a dialog frame shows none.
  void setIcon(const std::uint32_t*, int, int, int) override {}
  void setCursor(Cursor c) override;

  Frame acquireFrame(const Rect& area) override;
  void presentFrame(const Rect* rects, int count) override;

  WaitResult waitEvent(Event& e, std::uint64_t deadlineMs) override;
  std::uint64_t ticksMs() override;
  void sleepMs(int ms) override;

  std::string clipboardText(std::size_t maxBytes) override;
  void setClipboardText(const std::string& text) override;

  // Kept for a client's WM_GETOBJECT, which starts the bridge: nothing more until one asks.
  AccessibleEvents* startAccessibility(AccessibleTree& tree) override {
    tree_ = &tree;
    return nullptr;
  }

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
  void push(Event e) { queue_.push_back(std::move(e)); }
  void mouseMove(LPARAM lp);
  void mouseDown(int button, int clicks, LPARAM lp);
  void mouseUp(int button, LPARAM lp);
  void character(wchar_t unit);
  bool openClipboard();
  HCURSOR currentCursor() const { return cursor_ == Cursor::IBeam ? ibeam_ : arrow_; }
  void activated(bool active, HWND other);
  void showLesson();
  LRESULT getObject(WPARAM wp, LPARAM lp);

  std::unique_ptr<win32::DisplayModeApi> modes_;
  win32::DisplaySwitch switch_;
  win32::DisplayGuard guard_;
  HINSTANCE instance_ = nullptr;
  bool classRegistered_ = false;
  bool periodSet_ = false;
  HANDLE lesson_ = nullptr;  // kLessonMutex, once claimed
  UINT showLessonMessage_ = 0;
  LARGE_INTEGER frequency_{};
  HWND hwnd_ = nullptr;
  bool topmost_ = false;    // asked for: held while the lesson is the active window
  HDC windowDc_ = nullptr;  // the window's own (CS_OWNDC), for as long as it lives
  HDC memoryDc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  Size client_;
  HCURSOR arrow_ = nullptr;
  HCURSOR ibeam_ = nullptr;
  Cursor cursor_ = Cursor::Arrow;
  bool mouseInside_ = false;
  unsigned buttonsDown_ = 0;
  wchar_t highSurrogate_ = 0;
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

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A DC of the window's own, kept: presenting asks for none.
  wc.style = CS_DBLCLKS | CS_OWNDC;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = instance_;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                           GetSystemMetrics(SM_CYICON), 0));
  wc.hIconSm = static_cast<HICON>(LoadImageW(
      instance_, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = arrow_;
  wc.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    if (error) *error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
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
  if (memoryDc_) {
    SelectObject(memoryDc_, previousBitmap_);
    DeleteDC(memoryDc_);
  }
  if (dib_) DeleteObject(dib_);
  if (classRegistered_) UnregisterClassW(kWindowClass, instance_);
  if (periodSet_) timeEndPeriod(1);
  if (lesson_) CloseHandle(lesson_);
}

// The system makes a named mutex or opens the one that exists in one step, and lets go of it
// when its holder ends, however it ends.
bool Win32Backend::claimDisplay() {
  if (lesson_) return true;
  HANDLE m = CreateMutexW(nullptr, FALSE, kLessonMutex);
  if (!m) return true;  // nothing to tell by: this one runs
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    lesson_ = m;
    return true;
  }
  CloseHandle(m);
  if (HWND running = FindWindowW(kWindowClass, nullptr)) {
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

void Win32Backend::showLesson() {
  if (IsIconic(hwnd_)) {
    ShowWindow(hwnd_, SW_RESTORE);
  } else {
    // Not minimised as far as the window knows, but perhaps iconified by the desktop (under
    // Wine a window without a minimise box is): shown anew, it comes back either way.
    ShowWindow(hwnd_, SW_HIDE);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
  }
  SetForegroundWindow(hwnd_);
}

// Topmost while the lesson is the active window; under the window the user went to otherwise,
// so that a dialog of the system's (a crash report, an installer's question) is not hidden
// behind it.
void Win32Backend::activated(bool active, HWND other) {
  if (!topmost_) return;
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  if (active) {
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, kKeep);
    return;
  }
  // Told only when the window is this thread's; the system knows it by now all the same.
  if (!other) other = GetForegroundWindow();
  // Placed under a window that is not topmost, it is no longer topmost itself, and lies under
  // the window now active; HWND_NOTOPMOST would put it above that one.
  if (other && other != hwnd_ && !(GetWindowLongPtrW(other, GWL_EXSTYLE) & WS_EX_TOPMOST))
    SetWindowPos(hwnd_, other, 0, 0, 0, 0, kKeep);
  else
    SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
}

// --- Displays ---

Rect Win32Backend::workArea() {
  RECT r;
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return desktopRect();
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The manifest declares the program aware of the display's density (per monitor where Windows
// has that, the system's setting before it): it scales itself, and every size it reads and asks
// for is in device pixels. Where the system scales it all the same (a compatibility setting),
// it is told scaled sizes and draws at 1.
double Win32Backend::displayScale() {
  if (!IsProcessDPIAware()) return 1.0;
  return systemDpi() / 96.0;
}

// --- The window ---

Size Win32Backend::frameExtents() {
  RECT r{0, 0, 0, 0};
  if (!AdjustWindowRectEx(&r, kDialogStyle, FALSE, kDialogExStyle)) return {};
  return {r.right - r.left, r.bottom - r.top};
}

bool Win32Backend::openWindow(const WindowSpec& request) {
  if (hwnd_) return true;
  client_ = {std::max(request.client.w, 1), std::max(request.client.h, 1)};
  const DWORD style = request.dialogFrame ? kDialogStyle : WS_POPUP;
  const DWORD exStyle = (request.dialogFrame ? kDialogExStyle : 0) | (request.topmost ? WS_EX_TOPMOST : 0);
  RECT outer{0, 0, client_.w, client_.h};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  hwnd_ = CreateWindowExW(exStyle, kWindowClass, toUtf16(request.caption).c_str(), style, request.position.x,
                          request.position.y, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                          nullptr, instance_, this);
  if (!hwnd_) return false;
  topmost_ = request.topmost;
  crashWindow = hwnd_;

  // The frame: a top-down 32-bit DIB, whose pixels are cairo's RGB24 as they lie in memory.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = client_.w;
  bi.bmiHeader.biHeight = -client_.h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  windowDc_ = GetDC(hwnd_);
  memoryDc_ = CreateCompatibleDC(windowDc_);
  void* bits = nullptr;
  dib_ = memoryDc_ ? CreateDIBSection(memoryDc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (!dib_) {
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    windowDc_ = nullptr;
    return false;
  }
  previousBitmap_ = SelectObject(memoryDc_, dib_);
  bits_ = static_cast<std::uint32_t*>(bits);
  // White until the first frame is presented, as the form's ground is.
  std::fill(bits_, bits_ + static_cast<std::size_t>(client_.w) * client_.h, 0x00FFFFFFu);

  // Only Move and Close are left in the system menu of a fixed dialog.
  if (HMENU menu = GetSystemMenu(hwnd_, FALSE)) {
    for (UINT cmd : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) DeleteMenu(menu, cmd, MF_BYCOMMAND);
  }
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  return true;
}

void Win32Backend::setCursor(Cursor c) {
  cursor_ = c;
  if (mouseInside_ || buttonsDown_) SetCursor(currentCursor());
}

// --- Frames ---

Frame Win32Backend::acquireFrame(const Rect&) {
  if (!bits_) return {};
  // GDI may still be reading the last frame.
  GdiFlush();
  return {bits_, client_.w * 4, client_, {}};
}

void Win32Backend::presentFrame(const Rect* rects, int count) {
  if (!windowDc_ || !memoryDc_ || count <= 0) return;
  const Rect all{0, 0, client_.w, client_.h};
  for (int i = 0; i < count; ++i) {
    Rect r = rects[i].intersected(all);
    if (!r.empty()) BitBlt(windowDc_, r.x, r.y, r.w, r.h, memoryDc_, r.x, r.y, SRCCOPY);
  }
  GdiFlush();  // on the screen now, not when GDI's batch fills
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
      const RECT& r = ps.rcPaint;
      if (dc && memoryDc_)
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDc_, r.left, r.top, SRCCOPY);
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
      Event e = makeEvent(T::KeyDown);
      e.key = toKey(wp, &e.letter);
      e.mods = currentMods();
      const char digit = digitAtScanCode(lp);
      if (digit && (e.mods & ModAlt)) {
        // Alt with a key of the digit row: the bench's access keys, under every layout. Not
        // passed on: the system would look for a menu with that letter and beep.
        e.key = Key::Letter;
        e.letter = digit;
        push(std::move(e));
        return 0;
      }
      push(std::move(e));
      // Alt+F4 and Alt+Space go on to the system as well: the close command and the system menu.
      if (msg == WM_SYSKEYDOWN) break;
      return 0;
    }
    case WM_CHAR:
      character(static_cast<wchar_t>(wp));
      return 0;
    case WM_SYSCHAR:
      if (digitAtScanCode(lp)) return 0;  // an access key, made from its WM_SYSKEYDOWN
      break;

    case WM_GETOBJECT:
      return getObject(wp, lp);

    case WM_ACTIVATE:
      activated(LOWORD(wp) != WA_INACTIVE, reinterpret_cast<HWND>(lp));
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
        showLesson();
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
  Event e = mouseEvent(Event::Type::MouseMove, lp);
  // Leaving is watched for from inside only: a captured drag also moves outside the window.
  if (!mouseInside_ && Rect{0, 0, client_.w, client_.h}.contains({e.x, e.y})) {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd_, 0};
    mouseInside_ = TrackMouseEvent(&t) != FALSE;
  }
  e.mods = currentMods();
  push(std::move(e));
}

void Win32Backend::mouseDown(int button, int clicks, LPARAM lp) {
  // The mouse stays ours while a button is down, so a release outside the window still comes.
  if (!buttonsDown_) SetCapture(hwnd_);
  buttonsDown_ |= 1u << button;
  Event e = mouseEvent(Event::Type::MouseDown, lp, button);
  e.clicks = clicks;
  e.mods = currentMods();
  push(std::move(e));
}

void Win32Backend::mouseUp(int button, LPARAM lp) {
  Event e = mouseEvent(Event::Type::MouseUp, lp, button);
  e.mods = currentMods();
  push(std::move(e));
  buttonsDown_ &= ~(1u << button);
  if (!buttonsDown_ && GetCapture() == hwnd_) ReleaseCapture();
}

// Typed text comes one UTF-16 unit a message. Control characters are not text: Backspace,
// Esc, Enter and Ctrl+letter arrive as keys, and the form makes their characters.
void Win32Backend::character(wchar_t unit) {
  char32_t c = static_cast<char16_t>(unit);
  if (c >= 0xD800 && c < 0xDC00) {
    highSurrogate_ = unit;
    return;
  }
  if (c >= 0xDC00 && c < 0xE000) {
    if (!highSurrogate_) return;
    c = 0x10000 + ((static_cast<char16_t>(highSurrogate_) - 0xD800u) << 10) + (c - 0xDC00);
  }
  highSurrogate_ = 0;
  if (isControlChar(c)) return;
  // Ctrl without Alt is a shortcut; Ctrl with Alt is AltGr, which types.
  const unsigned mods = currentMods();
  if ((mods & ModCtrl) && !(mods & ModAlt)) return;
  Event e = makeEvent(Event::Type::Text);
  utf8::append(e.text, c);
  push(std::move(e));
}

// --- Clipboard ---

// Another program may hold the clipboard open for a moment.
bool Win32Backend::openClipboard() {
  for (int i = 0; i < 10; ++i) {
    if (OpenClipboard(hwnd_)) return true;
    Sleep(5);
  }
  return false;
}

std::string Win32Backend::clipboardText(std::size_t maxBytes) {
  std::string out;
  if (!openClipboard()) return out;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* w = static_cast<const wchar_t*>(GlobalLock(h))) {
      out = toUtf8(w, GlobalSize(h) / sizeof(wchar_t), maxBytes);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

void Win32Backend::setClipboardText(const std::string& text) {
  const std::wstring w = toUtf16(text);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
  if (!h) return;
  if (auto* dst = static_cast<wchar_t*>(GlobalLock(h))) {
    std::memcpy(dst, w.c_str(), (w.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(h);
  }
  if (!openClipboard()) {
    GlobalFree(h);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, h)) GlobalFree(h);  // the clipboard owns it on success
  CloseClipboard();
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
