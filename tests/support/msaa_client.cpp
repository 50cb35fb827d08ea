// SPDX-License-Identifier: GPL-3.0-or-later
// A screen reader's questions to a running lesson, through Microsoft Active Accessibility as a
// screen reader asks them (AccessibleObjectFromWindow, AccessibleChildren, the IAccessible
// methods). Nodes are named by their role and accessible name, the first in reading order:
//   win32-msaa-client tree EXPECTED.tsv   the whole tree, in reading order, against the shared
//                                         table (control, role, name); the window's place
//   win32-msaa-client wait ROLE NAME [!]STATE
//                                         waits for a node to be (or with "!", not to be) in a
//                                         state: invisible, unavailable, focused, focusable
//   win32-msaa-client has ROLE NAME [!]STATE
//                                         the same at once: exits 1 when it is not so
//   win32-msaa-client value ROLE NAME     prints an editable text's value
//   win32-msaa-client description ROLE NAME
//   win32-msaa-client press ROLE NAME [HEARD]
//                                         its default action; with HEARD, waits to hear that
//                                         announced (an alert event) after it
//   win32-msaa-client hear HEARD...       waits to hear each of those announced
// Exits 0 on success, 1 with a line on stderr otherwise.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "msaa_calls.h"

namespace {

using msaa::name;
using msaa::role;
using msaa::self;
using msaa::take;

constexpr DWORD kWaitMs = 20000;

std::string utf8(const wchar_t* w, int n = -1) {
  if (!w) return {};
  const int len = WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(len > 0 ? len : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, n, s.data(), len, nullptr, nullptr);
  if (n < 0 && !s.empty()) s.pop_back();
  return s;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "msaa: %s\n", what.c_str());
  std::exit(1);
}

// The table's role names as MSAA's roles: one table for every row.
const std::map<std::string, LONG> kRoles = {
    {"window", ROLE_SYSTEM_CLIENT},
    {"page", ROLE_SYSTEM_GROUPING},
    {"static text", ROLE_SYSTEM_STATICTEXT},
    {"picture", ROLE_SYSTEM_GRAPHIC},
    {"push button", ROLE_SYSTEM_PUSHBUTTON},
    {"editable text", ROLE_SYSTEM_TEXT},
    {"table", ROLE_SYSTEM_TABLE},
};

const std::map<std::string, LONG> kStates = {
    {"invisible", STATE_SYSTEM_INVISIBLE},
    {"unavailable", STATE_SYSTEM_UNAVAILABLE},
    {"focused", STATE_SYSTEM_FOCUSED},
    {"focusable", STATE_SYSTEM_FOCUSABLE},
};

LONG roleOf(const std::string& name) {
  auto it = kRoles.find(name);
  if (it == kRoles.end()) fail("no such role in the table: " + name);
  return it->second;
}

struct Node {
  IAccessible* acc;
  int depth;
  LONG role;
  std::string name;
};

LONG state(IAccessible* a) {
  const LONG s = msaa::state(a);
  if (s == -1) fail("no state: " + name(a));
  return s;
}

// Every node under `a`, in the order AccessibleChildren gives them (the reading order).
void walk(IAccessible* a, int depth, std::vector<Node>& out) {
  out.push_back({a, depth, role(a), name(a)});
  LONG count = 0;
  if (FAILED(a->get_accChildCount(&count))) fail("no child count: " + name(a));
  if (count <= 0) return;
  std::vector<VARIANT> kids(static_cast<std::size_t>(count));
  LONG got = 0;
  if (FAILED(AccessibleChildren(a, 0, count, kids.data(), &got)) || got != count)
    fail("AccessibleChildren of " + name(a) + " gave " + std::to_string(got) + " of " +
         std::to_string(count));
  for (VARIANT& v : kids) {
    if (v.vt != VT_DISPATCH || !v.pdispVal) fail("a child of " + name(a) + " is not an object");
    IAccessible* child = nullptr;
    if (FAILED(v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&child))))
      fail("a child of " + name(a) + " is not accessible");
    v.pdispVal->Release();
    walk(child, depth + 1, out);
  }
}

HWND lessonWindow() {
  HWND w = FindWindowW(L"InclineLabWindow", nullptr);
  if (!w) fail("no lesson window");
  return w;
}

IAccessible* root(HWND w) {
  IAccessible* a = nullptr;
  const HRESULT r = AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&a));
  if (FAILED(r) || !a) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(r));
    fail(std::string("AccessibleObjectFromWindow gave nothing: ") + hex);
  }
  // The window's client object is the system's own where the lesson does not answer: ours
  // says the window's caption and is the lesson's window's role.
  if (role(a) != ROLE_SYSTEM_CLIENT || name(a).empty()) fail("the window's object is not the lesson's");
  return a;
}

std::vector<Node> tree() {
  std::vector<Node> all;
  walk(root(lessonWindow()), 0, all);
  return all;
}

IAccessible* find(const std::string& roleName, const std::string& nodeName) {
  const LONG r = roleOf(roleName);
  for (const Node& n : tree())
    if (n.role == r && n.name == nodeName) return n.acc;
  fail("no " + roleName + " named " + nodeName);
}

std::string unescape(std::string s) {
  for (std::size_t i; (i = s.find("\\r")) != std::string::npos;) s.replace(i, 2, "\r");
  for (std::size_t i; (i = s.find("\\n")) != std::string::npos;) s.replace(i, 2, "\n");
  return s;
}

struct Row {
  std::string control, role, name;
};

std::vector<Row> readTable(const char* path) {
  std::ifstream in(path);
  if (!in) fail(std::string("cannot read ") + path);
  std::vector<Row> rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto a = line.find('\t'), b = line.find('\t', a + 1);
    if (b == std::string::npos) fail("not three fields: " + line);
    rows.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), unescape(line.substr(b + 1))});
  }
  return rows;
}

int checkTree(const char* path) {
  const std::vector<Row> rows = readTable(path);
  const std::vector<Node> nodes = tree();
  int bad = 0;
  for (std::size_t i = 0; i < std::max(rows.size(), nodes.size()); ++i) {
    if (i >= nodes.size()) {
      std::fprintf(stderr, "msaa: %s missing from the tree\n", rows[i].control.c_str());
    } else if (i >= rows.size()) {
      std::fprintf(stderr, "msaa: node %zu (%s) not in the table\n", i, nodes[i].name.c_str());
    } else if (nodes[i].role != roleOf(rows[i].role) || nodes[i].name != rows[i].name) {
      std::fprintf(stderr, "msaa: %s: role %ld, name \"%s\"; expected %s \"%s\"\n", rows[i].control.c_str(),
                   nodes[i].role, nodes[i].name.c_str(), rows[i].role.c_str(), rows[i].name.c_str());
    } else {
      continue;
    }
    ++bad;
  }
  if (bad) fail(std::to_string(bad) + " rows differ");

  // The window's object lies on the client area, in screen pixels; its children within it.
  HWND w = lessonWindow();
  RECT client;
  GetClientRect(w, &client);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  LONG x, y, cw, ch;
  if (FAILED(nodes[0].acc->accLocation(&x, &y, &cw, &ch, self()))) fail("the window has no location");
  if (x != origin.x || y != origin.y || cw != client.right || ch != client.bottom)
    fail("the window at " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(cw) + "x" +
         std::to_string(ch) + ", its client area at " + std::to_string(origin.x) + "," +
         std::to_string(origin.y) + " " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
  for (const Node& n : nodes) {
    if (state(n.acc) & STATE_SYSTEM_INVISIBLE) continue;
    LONG nx, ny, nw, nh;
    if (FAILED(n.acc->accLocation(&nx, &ny, &nw, &nh, self()))) fail("no location: " + n.name);
    if (nw <= 0 || nh <= 0 || nx < x || ny < y || nx + nw > x + cw || ny + nh > y + ch)
      fail("shown but not within the window: " + n.name);
  }
  // The focus as the window's object tells it is a node marked focused.
  VARIANT f;
  VariantInit(&f);
  if (nodes[0].acc->get_accFocus(&f) == S_OK) {
    if (f.vt != VT_DISPATCH) fail("the focus is not an object");
    IAccessible* focused = nullptr;
    f.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&focused));
    if (!focused || !(state(focused) & STATE_SYSTEM_FOCUSED)) fail("the focus is not marked focused");
    std::printf("focus: %s\n", name(focused).c_str());
  }
  std::printf("%zu rows as the table has them\n", rows.size());
  return 0;
}

// Announcements, from the alert events of the lesson's window.
std::vector<std::string> heard;
HWND watched = nullptr;

void CALLBACK onAlert(HWINEVENTHOOK, DWORD, HWND w, LONG object, LONG child, DWORD, DWORD) {
  if (w != watched) return;
  IAccessible* a = nullptr;
  VARIANT c;
  VariantInit(&c);
  if (FAILED(AccessibleObjectFromEvent(w, static_cast<DWORD>(object), static_cast<DWORD>(child), &a, &c)) ||
      !a)
    return;
  BSTR b = nullptr;
  a->get_accName(c, &b);
  heard.push_back(take(b));
  a->Release();
}

HWINEVENTHOOK listen() {
  watched = lessonWindow();
  DWORD pid = 0;
  GetWindowThreadProcessId(watched, &pid);
  HWINEVENTHOOK h = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, onAlert, pid, 0,
                                    WINEVENT_OUTOFCONTEXT);
  if (!h) fail("SetWinEventHook failed");
  return h;
}

void awaitHeard(const std::string& text) {
  const DWORD until = GetTickCount() + kWaitMs;
  while (GetTickCount() < until) {
    for (const std::string& s : heard)
      if (s == text) return;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  std::string all;
  for (const std::string& s : heard) all += " \"" + s + "\"";
  fail("not heard \"" + text + "\"; heard:" + all);
}

bool awaitState(const std::string& roleName, const std::string& nodeName, std::string want, DWORD ms) {
  const bool negated = !want.empty() && want[0] == '!';
  if (negated) want.erase(0, 1);
  auto it = kStates.find(want);
  if (it == kStates.end()) fail("no such state: " + want);
  const DWORD until = GetTickCount() + ms;
  for (;;) {
    const bool has = state(find(roleName, nodeName)) & it->second;
    if (has != negated) return true;
    if (GetTickCount() >= until) return false;
    Sleep(100);
  }
}

}  // namespace

int main() {
  // The arguments as UTF-8: the narrow ones are in the ANSI code page, which has no Cyrillic
  // under every locale.
  int argc = 0;
  LPWSTR* wargv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(utf8(wargv[i]));
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  const char* const* argv = pointers.data();
  SetProcessDPIAware();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "tree" && argc == 3) return checkTree(argv[2]);
  if (cmd == "wait" && argc == 5) {
    if (!awaitState(argv[2], argv[3], argv[4], kWaitMs)) fail(std::string(argv[3]) + " not " + argv[4]);
    return 0;
  }
  if (cmd == "has" && argc == 5) return awaitState(argv[2], argv[3], argv[4], 0) ? 0 : 1;
  if ((cmd == "value" || cmd == "description") && argc == 4) {
    IAccessible* a = find(argv[2], argv[3]);
    BSTR b = nullptr;
    if (cmd == "value")
      a->get_accValue(self(), &b);
    else
      a->get_accDescription(self(), &b);
    std::printf("%s\n", take(b).c_str());
    return 0;
  }
  if (cmd == "press" && (argc == 4 || argc == 5)) {
    IAccessible* a = find(argv[2], argv[3]);
    HWINEVENTHOOK h = argc == 5 ? listen() : nullptr;
    const HRESULT r = a->accDoDefaultAction(self());
    if (FAILED(r)) fail("the default action of " + std::string(argv[3]) + " failed");
    if (h) awaitHeard(argv[4]);
    return 0;
  }
  if (cmd == "hear" && argc >= 3) {
    listen();
    // Ready: the caller may now do what is to be heard.
    std::printf("listening\n");
    std::fflush(stdout);
    for (int i = 2; i < argc; ++i) awaitHeard(argv[i]);
    return 0;
  }
  fail("usage: see the head of tests/support/msaa_client.cpp");
}
