// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 back end's MSAA bridge over a small tree of its own, asked as a screen reader asks
// (AccessibleObjectFromWindow, AccessibleObjectFromEvent), in this process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_backend.h"
#include "support/msaa_calls.h"
#include "support/win32_window.h"

namespace {

using msaa::name;
using msaa::role;
using msaa::self;
using msaa::state;

using platform::AccessibleRole;
using Node = platform::AccessibleTree::Node;

// The window; a page holding a cell; a button that cannot be pressed now and one that can.
class SmallTree final : public platform::AccessibleTree {
 public:
  struct Item {
    Node parent;
    AccessibleRole role;
    std::string name;
    unsigned states;
    platform::Rect bounds;
    std::string text = {}, key = {};
  };
  static constexpr unsigned kOn = platform::StateShowing | platform::StateEnabled;
  std::vector<Item> items = {
      {-1, AccessibleRole::Window, "Окно", kOn, {0, 0, 300, 200}},
      {0, AccessibleRole::Page, "Страница", kOn, {0, 0, 300, 100}},
      {1,
       AccessibleRole::EditableText,
       "Вес тела P, Н",
       kOn | platform::StateFocusable | platform::StateFocused | platform::StateEditable,
       {10, 10, 50, 20},
       "1,8"},
      {0, AccessibleRole::PushButton, "вес бруска (Alt+1)", 0, {10, 120, 80, 30}, "", "Alt+1"},
      {0, AccessibleRole::PushButton, "проверить (Alt+7)", kOn, {100, 120, 80, 30}, "", "Alt+7"},
  };
  std::vector<Node> pressed;
  platform::AccessibleEvents* events = nullptr;

  std::vector<Node> kids(Node n) const {
    std::vector<Node> k;
    for (Node i = 0; i < static_cast<Node>(items.size()); ++i)
      if (items[static_cast<std::size_t>(i)].parent == n) k.push_back(i);
    return k;
  }
  const Item& at(Node n) const { return items[static_cast<std::size_t>(n)]; }

  int childCount(Node n) override { return static_cast<int>(kids(n).size()); }
  Node child(Node n, int i) override { return kids(n)[static_cast<std::size_t>(i)]; }
  Node parent(Node n) override { return at(n).parent; }
  int indexInParent(Node n) override {
    const auto k = kids(at(n).parent);
    for (std::size_t i = 0; i < k.size(); ++i)
      if (k[i] == n) return static_cast<int>(i);
    return -1;
  }
  AccessibleRole role(Node n) override { return at(n).role; }
  std::string id(Node n) override { return at(n).name; }
  std::string name(Node n) override { return at(n).name; }
  std::string description(Node) override { return {}; }
  unsigned states(Node n) override { return at(n).states; }
  platform::Rect bounds(Node n) override { return at(n).bounds; }
  std::string text(Node n) override { return at(n).text; }
  int caret(Node) override { return -1; }
  std::string keyBinding(Node n) override { return at(n).key; }
  bool press(Node n) override {
    if (!(at(n).states & platform::StateEnabled)) return false;
    pressed.push_back(n);
    return true;
  }
  bool focus(Node) override { return false; }
  std::string columnHeading(Node, int) override { return {}; }
  void bridgeStarted(platform::AccessibleEvents* e) override { events = e; }
};

IAccessible* childAt(IAccessible* a, LONG place) {
  VARIANT c = self();
  c.lVal = place;
  IDispatch* d = nullptr;
  if (a->get_accChild(c, &d) != S_OK || !d) return nullptr;
  IAccessible* child = nullptr;
  d->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&child));
  d->Release();
  return child;
}

std::vector<std::string> alerts;

void CALLBACK onAlert(HWINEVENTHOOK, DWORD, HWND w, LONG object, LONG child, DWORD, DWORD) {
  IAccessible* a = nullptr;
  VARIANT c;
  VariantInit(&c);
  if (SUCCEEDED(
          AccessibleObjectFromEvent(w, static_cast<DWORD>(object), static_cast<DWORD>(child), &a, &c)) &&
      a) {
    alerts.push_back(name(a, c));
    a->Release();
  }
}

TEST(MsaaBridge, AnswersAScreenReaderFromItsFirstQuestionOn) {
  std::string error;
  auto backend = platform::createWin32Backend(&error);
  ASSERT_TRUE(backend) << error;
  if (!win32_window::open(*backend, "Окно", {40, 30}, {300, 200}))
    GTEST_SKIP() << "no display to make a window on";
  HWND w = win32_window::find();
  ASSERT_TRUE(w);
  SmallTree tree;
  EXPECT_EQ(backend->startAccessibility(tree), nullptr) << "nothing started before a client asks";

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* root = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&root)),
            S_OK);
  ASSERT_TRUE(root);
  EXPECT_TRUE(tree.events) << "the tree is told of the bridge";
  EXPECT_EQ(name(root), "Окно");
  EXPECT_EQ(role(root), ROLE_SYSTEM_CLIENT);
  LONG count = 0;
  root->get_accChildCount(&count);
  EXPECT_EQ(count, 3);

  IAccessible* page = childAt(root, 1);
  ASSERT_TRUE(page);
  EXPECT_EQ(role(page), ROLE_SYSTEM_GROUPING);
  IAccessible* cell = childAt(page, 1);
  ASSERT_TRUE(cell);
  EXPECT_EQ(role(cell), ROLE_SYSTEM_TEXT);
  EXPECT_EQ(name(cell), "Вес тела P, Н");
  BSTR value = nullptr;
  cell->get_accValue(self(), &value);
  EXPECT_EQ(msaa::take(value), "1,8");
  EXPECT_EQ(state(cell), STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE);
  // In screen pixels: the client area's origin and the node's place in it.
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  LONG x = 0, y = 0, cw = 0, ch = 0;
  ASSERT_EQ(cell->accLocation(&x, &y, &cw, &ch, self()), S_OK);
  EXPECT_EQ(x, origin.x + 10);
  EXPECT_EQ(y, origin.y + 10);
  EXPECT_EQ(cw, 50);
  EXPECT_EQ(ch, 20);
  // What lies under a point of the screen: the cell; not the hidden button, but the window there.
  VARIANT hit;
  VariantInit(&hit);
  ASSERT_EQ(root->accHitTest(origin.x + 30, origin.y + 20, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  IAccessible* under = nullptr;
  hit.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&under));
  hit.pdispVal->Release();
  EXPECT_EQ(name(under), "Вес тела P, Н");
  under->Release();
  ASSERT_EQ(root->accHitTest(origin.x + 20, origin.y + 130, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);

  // The focus, asked of the window.
  VARIANT f;
  VariantInit(&f);
  ASSERT_EQ(root->get_accFocus(&f), S_OK);
  ASSERT_EQ(f.vt, VT_DISPATCH);
  IAccessible* focused = nullptr;
  f.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&focused));
  f.pdispVal->Release();
  EXPECT_EQ(name(focused), "Вес тела P, Н");

  // The buttons: the next sibling of the page, hidden and unavailable; the other pressed.
  VARIANT next;
  VariantInit(&next);
  ASSERT_EQ(page->accNavigate(NAVDIR_NEXT, self(), &next), S_OK);
  ASSERT_EQ(next.vt, VT_DISPATCH);
  IAccessible* off = nullptr;
  next.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&off));
  next.pdispVal->Release();
  EXPECT_EQ(name(off), "вес бруска (Alt+1)");
  EXPECT_EQ(state(off), STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_UNAVAILABLE);
  BSTR key = nullptr;
  off->get_accKeyboardShortcut(self(), &key);
  EXPECT_EQ(msaa::take(key), "Alt+1");
  EXPECT_TRUE(FAILED(off->accDoDefaultAction(self())));
  IAccessible* check = childAt(root, 3);
  ASSERT_TRUE(check);
  EXPECT_EQ(check->accDoDefaultAction(self()), S_OK);
  EXPECT_EQ(tree.pressed, std::vector<Node>{4});
  EXPECT_TRUE(FAILED(cell->accDoDefaultAction(self()))) << "a cell has no action";

  // Two announcements at once: each is read as it was said, also after the next one.
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, onAlert, 0, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_TRUE(hook);
  tree.events->announce("Верно 7 из 7");
  tree.events->announce("Готово");
  platform::Event e;
  for (int i = 0; i < 50 && alerts.size() < 2; ++i) {
    while (backend->pollEvent(e)) {
    }
    Sleep(10);
  }
  UnhookWinEvent(hook);
  EXPECT_EQ(alerts, (std::vector<std::string>{"Верно 7 из 7", "Готово"}));

  // The lesson's window gone, its objects answer that they are.
  backend.reset();
  BSTR gone = nullptr;
  EXPECT_EQ(cell->get_accName(self(), &gone), CO_E_OBJNOTCONNECTED);
  for (IAccessible* a : {root, page, cell, focused, off, check}) a->Release();
}

}  // namespace
