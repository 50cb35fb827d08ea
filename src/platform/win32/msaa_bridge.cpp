// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/msaa_bridge.h"

// Those that need <windows.h> before them.
#include <ole2.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace platform::win32 {

namespace {

using Node = AccessibleTree::Node;

// The role of each of the tree's roles to MSAA. A results cell is an edit box a pupil types in:
// screen readers read and edit a ROLE_SYSTEM_TEXT as such, and its column heading is its name.
LONG msaaRole(AccessibleRole r) {
  switch (r) {
    case AccessibleRole::Window:
      return ROLE_SYSTEM_CLIENT;
    case AccessibleRole::Page:
      return ROLE_SYSTEM_GROUPING;
    case AccessibleRole::StaticText:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Picture:
      return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::PushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::EditableText:
      return ROLE_SYSTEM_TEXT;
    case AccessibleRole::Table:
      return ROLE_SYSTEM_TABLE;
  }
  return ROLE_SYSTEM_CLIENT;
}

LONG msaaState(AccessibleRole role, unsigned s) {
  LONG m = 0;
  if (!(s & StateShowing)) m |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
  if (!(s & StateEnabled)) m |= STATE_SYSTEM_UNAVAILABLE;
  if (s & StateFocusable) m |= STATE_SYSTEM_FOCUSABLE;
  if (s & StateFocused) m |= STATE_SYSTEM_FOCUSED;
  if (role == AccessibleRole::StaticText || (role == AccessibleRole::EditableText && !(s & StateEditable)))
    m |= STATE_SYSTEM_READONLY;
  return m;
}

// The oleacc and COM functions used, found at the first client's question: the program does not
// import them, so a start without a screen reader loads neither library.
struct Api {
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
  decltype(&::CoInitializeEx) coInitializeEx = nullptr;
  decltype(&::CoDisconnectObject) coDisconnectObject = nullptr;
  decltype(&::SysAllocStringLen) sysAllocStringLen = nullptr;

  bool load() {
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll"), ole32 = LoadLibraryW(L"ole32.dll"),
            oleaut32 = LoadLibraryW(L"oleaut32.dll");
    if (!oleacc || !ole32 || !oleaut32) return false;
    find(lresultFromObject, oleacc, "LresultFromObject");
    find(createStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
    find(coInitializeEx, ole32, "CoInitializeEx");
    find(coDisconnectObject, ole32, "CoDisconnectObject");
    find(sysAllocStringLen, oleaut32, "SysAllocStringLen");
    return lresultFromObject && createStdAccessibleObject && coInitializeEx && coDisconnectObject &&
           sysAllocStringLen;
  }
  template <typename F>
  static void find(F& f, HMODULE m, const char* name) {
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name)));
  }
};

Api api;

BSTR bstr(const std::string& utf8) {
  if (utf8.empty()) return nullptr;
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return api.sysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// A string answer: S_FALSE when there is none, as clients expect.
HRESULT answer(const std::string& s, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = bstr(s);
  return *out ? S_OK : S_FALSE;
}

class Bridge;

// One node of the tree as a COM object. Children are addressed by their place (1 and on, as
// AccessibleChildren asks), and any node from any object by the negative of its number, as the
// events name them.
class Element final : public IAccessible {
 public:
  Element(Bridge* bridge, Node n) : bridge_(bridge), node_(n) {}
  void disconnect() { bridge_ = nullptr; }

  // --- IUnknown ---
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }

  // --- IDispatch: clients call IAccessible's methods directly ---
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    if (n) *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // --- IAccessible ---
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override { return answer({}, out); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (!out) return E_INVALIDARG;
    out->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG dir, VARIANT start, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~Element() = default;
  // The node `child` names from this one; -1: none. An announcement is below -1 (isAlert).
  Node resolve(const VARIANT& child) const;

  LONG refs_ = 1;
  Bridge* bridge_;
  Node node_;
};

// Not nodes of the tree: the objects whose names are the things announced, one each, which the
// alert events name (a client reads the name after the event: a second announcement at once
// must not take the first one's place). They have no place among the window's children.
constexpr Node kFirstAlert = -2;  // the first announcement's; the next one's is -3, and on
constexpr LONG kFirstAlertChild = -0x10000;

bool isAlert(Node n) { return n <= kFirstAlert; }
int alertIndex(Node n) { return kFirstAlert - n; }
LONG childIdOf(Node n) { return isAlert(n) ? kFirstAlertChild - alertIndex(n) : n == 0 ? CHILDID_SELF : -n; }

class Bridge final : public MsaaBridge, public AccessibleEvents {
 public:
  Bridge(HWND window, AccessibleTree& tree) : window_(window), tree_(tree) {
    collect(0);
    elements_.assign(static_cast<std::size_t>(count_), nullptr);
    shown_.resize(static_cast<std::size_t>(count_));
    for (Node n = 0; n < count_; ++n) shown_[static_cast<std::size_t>(n)] = tree_.states(n) & StateShowing;
  }
  ~Bridge() override {
    for (Element* e : elements_) disown(e);
    for (Element* e : alerts_) disown(e);
  }

  AccessibleTree& tree() { return tree_; }
  HWND window() const { return window_; }
  int count() const { return count_; }
  std::string announced(Node n) const { return announced_[static_cast<std::size_t>(alertIndex(n))]; }
  int announcements() const { return static_cast<int>(announced_.size()); }

  // A new reference to n's object.
  Element* element(Node n) {
    Element*& e = isAlert(n) ? alerts_[static_cast<std::size_t>(alertIndex(n))]
                             : elements_[static_cast<std::size_t>(n)];
    if (!e) e = new Element(this, n);
    e->AddRef();
    return e;
  }
  HRESULT dispatch(Node n, IDispatch** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (n < 0 && !isAlert(n)) return S_FALSE;
    *out = element(n);
    return S_OK;
  }
  // The window's own object, the parent of the client area.
  HRESULT windowObject(IDispatch** out) {
    return api.createStdAccessibleObject(window_, OBJID_WINDOW, __uuidof(IDispatch),
                                         reinterpret_cast<void**>(out));
  }
  bool valid(Node n) const { return n >= 0 && n < count_; }

  // --- MsaaBridge ---
  LRESULT getObject(WPARAM wp, LPARAM lp) override {
    if (static_cast<LONG>(lp) != OBJID_CLIENT) return 0;
    Element* root = element(0);
    const LRESULT r = api.lresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(root));
    root->Release();
    return r > 0 ? r : 0;
  }
  AccessibleEvents* events() override { return this; }
  bool takeActed() override {
    const bool was = acted_;
    acted_ = false;
    return was;
  }
  void acted() { acted_ = true; }

  // --- AccessibleEvents ---
  void changed(Node n, Change what) override {
    if (!valid(n)) return;
    switch (what) {
      case Change::Name:
        notify(EVENT_OBJECT_NAMECHANGE, n);
        break;
      case Change::Description:
        notify(EVENT_OBJECT_DESCRIPTIONCHANGE, n);
        break;
      case Change::Text:
        notify(EVENT_OBJECT_VALUECHANGE, n);
        break;
      case Change::States: {
        const bool shown = tree_.states(n) & StateShowing;
        if (shown != shown_[static_cast<std::size_t>(n)]) {
          shown_[static_cast<std::size_t>(n)] = shown;
          notify(shown ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, n);
        }
        notify(EVENT_OBJECT_STATECHANGE, n);
        break;
      }
      case Change::Children:
        notify(EVENT_OBJECT_REORDER, n);
        break;
    }
  }
  void focused(Node n) override {
    if (valid(n)) notify(EVENT_OBJECT_FOCUS, n);
  }
  // A screen reader reads an alert's name at once.
  void announce(const std::string& text) override {
    announced_.push_back(text);
    alerts_.push_back(nullptr);
    notify(EVENT_SYSTEM_ALERT, kFirstAlert - (announcements() - 1));
  }

 private:
  void collect(Node n) {
    ++count_;
    for (int i = 0; i < tree_.childCount(n); ++i) collect(tree_.child(n, i));
  }
  void notify(DWORD event, Node n) { NotifyWinEvent(event, window_, OBJID_CLIENT, childIdOf(n)); }
  // Calls still coming from a client once the lesson's window is gone find the objects
  // disconnected, not the tree.
  static void disown(Element* e) {
    if (!e) return;
    e->disconnect();
    api.coDisconnectObject(static_cast<IAccessible*>(e), 0);
    e->Release();
  }

  HWND window_;
  AccessibleTree& tree_;
  int count_ = 0;
  std::vector<Element*> elements_;  // made at a client's first question of each
  std::vector<Element*> alerts_;
  std::vector<bool> shown_;             // as last told by a show or hide event
  std::vector<std::string> announced_;  // a lesson says a few dozen things
  bool acted_ = false;
};

Node Element::resolve(const VARIANT& child) const {
  if (!bridge_ || child.vt != VT_I4) return -1;
  const LONG id = child.lVal;
  if (id == CHILDID_SELF) return node_;
  if (id <= kFirstAlertChild) {
    const Node a = kFirstAlert - (kFirstAlertChild - id);
    return alertIndex(a) < bridge_->announcements() ? a : -1;
  }
  if (isAlert(node_)) return -1;
  AccessibleTree& t = bridge_->tree();
  if (id > 0) return id <= t.childCount(node_) ? t.child(node_, id - 1) : -1;
  return bridge_->valid(-id) ? -id : -1;
}

#define INCLINE_NODE(var)                    \
  const Node n = resolve(var);               \
  if (!bridge_) return CO_E_OBJNOTCONNECTED; \
  if (n == -1) return E_INVALIDARG;          \
  AccessibleTree& t = bridge_->tree();       \
  (void)t

HRESULT Element::get_accParent(IDispatch** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!bridge_) return CO_E_OBJNOTCONNECTED;
  if (node_ == 0) return bridge_->windowObject(out);
  return bridge_->dispatch(isAlert(node_) ? 0 : bridge_->tree().parent(node_), out);
}

HRESULT Element::get_accChildCount(LONG* out) {
  if (!out) return E_INVALIDARG;
  if (!bridge_) return CO_E_OBJNOTCONNECTED;
  *out = isAlert(node_) ? 0 : bridge_->tree().childCount(node_);
  return S_OK;
}

HRESULT Element::get_accChild(VARIANT child, IDispatch** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  INCLINE_NODE(child);
  return bridge_->dispatch(n, out);
}

HRESULT Element::get_accName(VARIANT child, BSTR* out) {
  INCLINE_NODE(child);
  return answer(isAlert(n) ? bridge_->announced(n) : t.name(n), out);
}

HRESULT Element::get_accValue(VARIANT child, BSTR* out) {
  INCLINE_NODE(child);
  return answer(!isAlert(n) && t.role(n) == AccessibleRole::EditableText ? t.text(n) : std::string(), out);
}

HRESULT Element::get_accDescription(VARIANT child, BSTR* out) {
  INCLINE_NODE(child);
  return answer(isAlert(n) ? std::string() : t.description(n), out);
}

HRESULT Element::get_accRole(VARIANT child, VARIANT* out) {
  if (!out) return E_INVALIDARG;
  INCLINE_NODE(child);
  out->vt = VT_I4;
  out->lVal = isAlert(n) ? ROLE_SYSTEM_ALERT : msaaRole(t.role(n));
  return S_OK;
}

HRESULT Element::get_accState(VARIANT child, VARIANT* out) {
  if (!out) return E_INVALIDARG;
  INCLINE_NODE(child);
  out->vt = VT_I4;
  out->lVal = isAlert(n) ? 0 : msaaState(t.role(n), t.states(n));
  return S_OK;
}

HRESULT Element::get_accKeyboardShortcut(VARIANT child, BSTR* out) {
  INCLINE_NODE(child);
  return answer(isAlert(n) ? std::string() : t.keyBinding(n), out);
}

HRESULT Element::get_accDefaultAction(VARIANT child, BSTR* out) {
  INCLINE_NODE(child);
  return answer(!isAlert(n) && t.role(n) == AccessibleRole::PushButton ? "Нажать" : "", out);
}

HRESULT Element::get_accFocus(VARIANT* out) {
  if (!out) return E_INVALIDARG;
  out->vt = VT_EMPTY;
  if (!bridge_) return CO_E_OBJNOTCONNECTED;
  AccessibleTree& t = bridge_->tree();
  for (Node n = 0; n < bridge_->count(); ++n) {
    if (!(t.states(n) & StateFocused)) continue;
    if (n == node_) {
      out->vt = VT_I4;
      out->lVal = CHILDID_SELF;
      return S_OK;
    }
    out->vt = VT_DISPATCH;
    out->pdispVal = bridge_->element(n);
    return S_OK;
  }
  return S_FALSE;
}

HRESULT Element::accSelect(LONG flags, VARIANT child) {
  INCLINE_NODE(child);
  if (isAlert(n) || !(flags & SELFLAG_TAKEFOCUS)) return DISP_E_MEMBERNOTFOUND;
  bridge_->acted();
  return t.focus(n) ? S_OK : S_FALSE;
}

// In screen pixels: the tree's are the client area's, in the device pixels the program works in.
HRESULT Element::accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT child) {
  if (!x || !y || !w || !h) return E_INVALIDARG;
  INCLINE_NODE(child);
  if (isAlert(n)) return S_FALSE;
  const Rect r = t.bounds(n);
  POINT origin{0, 0};
  ClientToScreen(bridge_->window(), &origin);
  *x = origin.x + r.x;
  *y = origin.y + r.y;
  *w = r.w;
  *h = r.h;
  return S_OK;
}

HRESULT Element::accNavigate(LONG dir, VARIANT start, VARIANT* out) {
  if (!out) return E_INVALIDARG;
  out->vt = VT_EMPTY;
  INCLINE_NODE(start);
  if (isAlert(n)) return S_FALSE;
  Node to = -1;
  const int children = t.childCount(n);
  if (dir == NAVDIR_FIRSTCHILD || dir == NAVDIR_LASTCHILD) {
    if (children > 0) to = t.child(n, dir == NAVDIR_FIRSTCHILD ? 0 : children - 1);
  } else if (dir == NAVDIR_NEXT || dir == NAVDIR_PREVIOUS) {
    const Node p = t.parent(n);
    const int i = t.indexInParent(n) + (dir == NAVDIR_NEXT ? 1 : -1);
    if (p >= 0 && i >= 0 && i < t.childCount(p)) to = t.child(p, i);
  } else {
    return E_NOTIMPL;  // the spatial directions: clients walk the order instead
  }
  if (to < 0) return S_FALSE;
  out->vt = VT_DISPATCH;
  out->pdispVal = bridge_->element(to);
  return S_OK;
}

// The deepest shown node under a point of the screen.
HRESULT Element::accHitTest(LONG x, LONG y, VARIANT* out) {
  if (!out) return E_INVALIDARG;
  out->vt = VT_EMPTY;
  if (!bridge_) return CO_E_OBJNOTCONNECTED;
  if (isAlert(node_)) return S_FALSE;
  AccessibleTree& t = bridge_->tree();
  POINT p{x, y};
  ScreenToClient(bridge_->window(), &p);
  auto over = [&](Node n) { return (t.states(n) & StateShowing) && t.bounds(n).contains({p.x, p.y}); };
  if (!over(node_)) return S_FALSE;
  Node at = node_;
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (int i = t.childCount(at) - 1; i >= 0 && !deeper; --i)
      if (over(t.child(at, i))) {
        at = t.child(at, i);
        deeper = true;
      }
  }
  if (at == node_) {
    out->vt = VT_I4;
    out->lVal = CHILDID_SELF;
  } else {
    out->vt = VT_DISPATCH;
    out->pdispVal = bridge_->element(at);
  }
  return S_OK;
}

// The press is queued by the tree, as a click's is: this returns before a step's seconds.
HRESULT Element::accDoDefaultAction(VARIANT child) {
  INCLINE_NODE(child);
  if (isAlert(n) || t.role(n) != AccessibleRole::PushButton) return DISP_E_MEMBERNOTFOUND;
  bridge_->acted();
  return t.press(n) ? S_OK : E_FAIL;
}

#undef INCLINE_NODE

}  // namespace

std::unique_ptr<MsaaBridge> startMsaaBridge(HWND window, AccessibleTree& tree) {
  static const bool loaded = api.load();
  if (!loaded) return nullptr;
  // Calls from another process come as messages to this thread, which the event wait dispatches.
  const HRESULT com = api.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(com) && com != RPC_E_CHANGED_MODE) return nullptr;
  return std::make_unique<Bridge>(window, tree);
}

}  // namespace platform::win32
