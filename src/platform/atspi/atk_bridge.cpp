// SPDX-License-Identifier: GPL-3.0-or-later
// The accessibility tree as ATK objects, carried to AT-SPI2 by ATK's own bridge (atk-bridge),
// the way the toolkits of this desktop do it: one object a node, made once; the bridge asks
// them on the window's thread while the back end gives the GLib main context its turns.
#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/atspi/atspi_module.h"

namespace {

using platform::AccessibleRole;
using platform::AccessibleTree;
using Node = AccessibleTree::Node;

class Bridge;
Bridge* theBridge = nullptr;  // the one the root is asked of

// The back end polls GLib's descriptors as its own.
static_assert(sizeof(GPollFD) == sizeof(pollfd) && offsetof(GPollFD, revents) == offsetof(pollfd, revents));

// --- The object of a node ---

struct InclineAtk {
  AtkObject parent;
  Bridge* bridge;
  Node node;                            // -1: the application, the root above the window
  std::string name, description, text;  // what was last handed out, kept alive for the caller
};
struct InclineAtkClass {
  AtkObjectClass parent;
};

GType incline_atk_get_type();
GType incline_atk_button_get_type();
GType incline_atk_text_get_type();
GType incline_atk_table_get_type();

InclineAtk* self(gpointer p) { return reinterpret_cast<InclineAtk*>(p); }

class Bridge final : public platform::atspi::Module {
 public:
  Bridge(AccessibleTree* tree, platform::atspi::OriginFn originOf, void* context)
      : tree_(tree), origin_(originOf), context_(context) {}
  ~Bridge() override {
    if (theBridge == this) theBridge = nullptr;
    for (AtkObject* o : objects_) g_object_unref(o);
    if (root_) g_object_unref(root_);
  }

  bool start();
  AccessibleTree& tree() { return *tree_; }
  AtkObject* root() { return root_; }
  AtkObject* object(Node n) { return n < 0 ? root_ : objects_[static_cast<std::size_t>(n)]; }
  platform::Point origin() { return origin_(context_); }

  // --- platform::atspi::Module ---
  int prepare(pollfd* fds, int max, int* timeoutMs) override {
    GMainContext* ctx = g_main_context_default();
    g_main_context_prepare(ctx, &priority_);
    int t = -1;
    const int n = g_main_context_query(ctx, priority_, &t, reinterpret_cast<GPollFD*>(fds), max);
    if (t >= 0 && (*timeoutMs < 0 || t < *timeoutMs)) *timeoutMs = t;
    return std::min(n, max);
  }
  bool dispatch(pollfd* fds, int count) override {
    GMainContext* ctx = g_main_context_default();
    if (!g_main_context_check(ctx, priority_, reinterpret_cast<GPollFD*>(fds), count)) return false;
    g_main_context_dispatch(ctx);
    return true;
  }
  bool poll() override { return g_main_context_iteration(g_main_context_default(), FALSE); }

  // --- platform::AccessibleEvents ---
  void changed(Node n, Change what) override;
  // The focused state's change has told it already.
  void focused(Node) override {}
  void announce(const std::string& text) override {
    g_signal_emit_by_name(object(0), "announcement", text.c_str());
  }

 private:
  AccessibleTree* tree_;
  platform::atspi::OriginFn origin_;
  void* context_;
  AtkObject* root_ = nullptr;
  std::vector<AtkObject*> objects_;
  std::vector<unsigned> states_;    // as last told
  std::vector<std::string> texts_;  // as last told
  gint priority_ = 0;
};

AtkRole atkRole(AccessibleRole r) {
  // In the order of AccessibleRole.
  static constexpr AtkRole kRoles[] = {ATK_ROLE_FRAME,       ATK_ROLE_PANEL, ATK_ROLE_LABEL, ATK_ROLE_IMAGE,
                                       ATK_ROLE_PUSH_BUTTON, ATK_ROLE_ENTRY, ATK_ROLE_TABLE};
  static_assert(std::size(kRoles) == static_cast<std::size_t>(AccessibleRole::Table) + 1);
  const auto i = static_cast<std::size_t>(r);
  return i < std::size(kRoles) ? kRoles[i] : ATK_ROLE_UNKNOWN;
}

// --- AtkObject ---

const gchar* getName(AtkObject* o) {
  InclineAtk* a = self(o);
  a->name = a->node < 0 ? std::string("incline-lab") : a->bridge->tree().name(a->node);
  return a->name.c_str();
}

const gchar* getDescription(AtkObject* o) {
  InclineAtk* a = self(o);
  a->description = a->node < 0 ? std::string() : a->bridge->tree().description(a->node);
  return a->description.c_str();
}

gint nChildren(AtkObject* o) {
  InclineAtk* a = self(o);
  return a->node < 0 ? 1 : a->bridge->tree().childCount(a->node);
}

AtkObject* refChild(AtkObject* o, gint i) {
  InclineAtk* a = self(o);
  const Node c = a->node < 0 ? (i == 0 ? 0 : -2) : a->bridge->tree().child(a->node, i);
  if (c < 0) return nullptr;
  return ATK_OBJECT(g_object_ref(a->bridge->object(c)));
}

gint indexInParent(AtkObject* o) {
  InclineAtk* a = self(o);
  return a->node <= 0 ? 0 : a->bridge->tree().indexInParent(a->node);
}

AtkStateSet* refStateSet(AtkObject* o) {
  AtkStateSet* set = ATK_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->ref_state_set(o);
  InclineAtk* a = self(o);
  if (a->node < 0) return set;
  const unsigned s = a->bridge->tree().states(a->node);
  if (s & platform::StateShowing) {
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    atk_state_set_add_state(set, ATK_STATE_SHOWING);
  }
  if (s & platform::StateEnabled) {
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  }
  if (s & platform::StateFocusable) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
  if (s & platform::StateFocused) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
  if (s & platform::StateEditable) {
    atk_state_set_add_state(set, ATK_STATE_EDITABLE);
    atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
  }
  if (s & platform::StateWrong) atk_state_set_add_state(set, ATK_STATE_INVALID_ENTRY);
  if (a->node == 0) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
  return set;
}

void inclineAtkClassInit(gpointer klass, gpointer) {
  AtkObjectClass* k = ATK_OBJECT_CLASS(klass);
  k->get_name = getName;
  k->get_description = getDescription;
  k->get_n_children = nChildren;
  k->ref_child = refChild;
  k->get_index_in_parent = indexInParent;
  k->ref_state_set = refStateSet;
}

// --- AtkComponent ---

void getExtents(AtkComponent* c, gint* x, gint* y, gint* w, gint* h, AtkCoordType type) {
  InclineAtk* a = self(c);
  platform::Rect r = a->node < 0 ? platform::Rect{} : a->bridge->tree().bounds(a->node);
  if (type == ATK_XY_SCREEN) {
    const platform::Point o = a->bridge->origin();
    r.x += o.x;
    r.y += o.y;
  }
  *x = r.x;
  *y = r.y;
  *w = r.w;
  *h = r.h;
}

gboolean grabFocus(AtkComponent* c) {
  InclineAtk* a = self(c);
  return a->node > 0 && a->bridge->tree().focus(a->node);
}

void componentInit(gpointer iface, gpointer) {
  auto* i = static_cast<AtkComponentIface*>(iface);
  i->get_extents = getExtents;
  i->grab_focus = grabFocus;
}

// --- AtkAction: a push button's press ---

gint nActions(AtkAction*) { return 1; }
const gchar* actionName(AtkAction*, gint i) { return i == 0 ? "press" : nullptr; }
const gchar* actionKeyBinding(AtkAction* act, gint i) {
  InclineAtk* a = self(act);
  if (i != 0) return nullptr;
  // ATK's form: "<Alt>1".
  a->text = a->bridge->tree().keyBinding(a->node);
  if (a->text.rfind("Alt+", 0) == 0) a->text = "<Alt>" + a->text.substr(4);
  return a->text.c_str();
}
gboolean doAction(AtkAction* act, gint i) {
  InclineAtk* a = self(act);
  return i == 0 && a->bridge->tree().press(a->node);
}

void actionInit(gpointer iface, gpointer) {
  auto* i = static_cast<AtkActionIface*>(iface);
  i->get_n_actions = nActions;
  i->get_name = actionName;
  i->get_keybinding = actionKeyBinding;
  i->do_action = doAction;
}

// --- AtkText: a label's or a cell's text ---

gchar* getText(AtkText* t, gint start, gint end) {
  InclineAtk* a = self(t);
  const std::string s = a->bridge->tree().text(a->node);
  const glong n = g_utf8_strlen(s.c_str(), -1);
  if (end < 0 || end > n) end = static_cast<gint>(n);
  if (start < 0) start = 0;
  if (start > end) start = end;
  return g_utf8_substring(s.c_str(), start, end);
}
gint characterCount(AtkText* t) {
  InclineAtk* a = self(t);
  return static_cast<gint>(g_utf8_strlen(a->bridge->tree().text(a->node).c_str(), -1));
}
gint caretOffset(AtkText* t) {
  InclineAtk* a = self(t);
  return a->bridge->tree().caret(a->node);
}

void textInit(gpointer iface, gpointer) {
  auto* i = static_cast<AtkTextIface*>(iface);
  i->get_text = getText;
  i->get_character_count = characterCount;
  i->get_caret_offset = caretOffset;
}

// --- AtkTable: one row of cells under their headings ---

AtkObject* tableRefAt(AtkTable* t, gint row, gint column) {
  InclineAtk* a = self(t);
  const Node c = row == 0 ? a->bridge->tree().child(a->node, column) : -1;
  return c < 0 ? nullptr : ATK_OBJECT(g_object_ref(a->bridge->object(c)));
}
gint tableRows(AtkTable*) { return 1; }
gint tableColumns(AtkTable* t) {
  InclineAtk* a = self(t);
  return a->bridge->tree().childCount(a->node);
}
gint tableIndexAt(AtkTable*, gint row, gint column) { return row == 0 ? column : -1; }
gint tableColumnAt(AtkTable*, gint index) { return index; }
gint tableRowAt(AtkTable*, gint) { return 0; }
const gchar* tableColumnDescription(AtkTable* t, gint column) {
  InclineAtk* a = self(t);
  a->text = a->bridge->tree().columnHeading(a->node, column);
  return a->text.c_str();
}

void tableInit(gpointer iface, gpointer) {
  auto* i = static_cast<AtkTableIface*>(iface);
  i->ref_at = tableRefAt;
  i->get_n_rows = tableRows;
  i->get_n_columns = tableColumns;
  i->get_index_at = tableIndexAt;
  i->get_column_at_index = tableColumnAt;
  i->get_row_at_index = tableRowAt;
  i->get_column_description = tableColumnDescription;
}

// --- The four types: every node is a component; buttons act, texts read, the table is one ---

void finalize(GObject* o) {
  InclineAtk* a = self(o);
  using std::string;
  a->name.~string();
  a->description.~string();
  a->text.~string();
  G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->finalize(o);
}

void baseClassInit(gpointer klass, gpointer data) {
  G_OBJECT_CLASS(klass)->finalize = finalize;
  inclineAtkClassInit(klass, data);
}

void initStrings(GTypeInstance* instance, gpointer) {
  InclineAtk* a = self(instance);
  new (&a->name) std::string();
  new (&a->description) std::string();
  new (&a->text) std::string();
}

GType registerType(const char* name, GType parent,
                   std::initializer_list<std::pair<GType, GInterfaceInitFunc>> ifaces, bool base) {
  GTypeInfo info{};
  info.class_size = sizeof(InclineAtkClass);
  info.class_init = base ? baseClassInit : nullptr;
  info.instance_size = sizeof(InclineAtk);
  info.instance_init = base ? initStrings : nullptr;
  const GType t = g_type_register_static(parent, name, &info, GTypeFlags(0));
  for (const auto& [iface, init] : ifaces) {
    GInterfaceInfo ii{init, nullptr, nullptr};
    g_type_add_interface_static(t, iface, &ii);
  }
  return t;
}

GType incline_atk_get_type() {
  static const GType t =
      registerType("InclineAtk", ATK_TYPE_OBJECT, {{ATK_TYPE_COMPONENT, componentInit}}, true);
  return t;
}
GType incline_atk_button_get_type() {
  static const GType t =
      registerType("InclineAtkButton", incline_atk_get_type(), {{ATK_TYPE_ACTION, actionInit}}, false);
  return t;
}
GType incline_atk_text_get_type() {
  static const GType t =
      registerType("InclineAtkText", incline_atk_get_type(), {{ATK_TYPE_TEXT, textInit}}, false);
  return t;
}
GType incline_atk_table_get_type() {
  static const GType t =
      registerType("InclineAtkTable", incline_atk_get_type(), {{ATK_TYPE_TABLE, tableInit}}, false);
  return t;
}

GType typeFor(AccessibleRole r) {
  switch (r) {
    case AccessibleRole::PushButton:
      return incline_atk_button_get_type();
    case AccessibleRole::StaticText:
    case AccessibleRole::EditableText:
      return incline_atk_text_get_type();
    case AccessibleRole::Table:
      return incline_atk_table_get_type();
    default:
      return incline_atk_get_type();
  }
}

// --- AtkUtil: the root the bridge hands out ---

AtkObject* utilRoot() { return theBridge ? theBridge->root() : nullptr; }
const gchar* utilToolkitName() { return "incline-lab"; }
const gchar* utilToolkitVersion() { return "1"; }

bool Bridge::start() {
  auto make = [&](GType type, Node n) {
    AtkObject* o = ATK_OBJECT(g_object_new(type, nullptr));
    self(o)->bridge = this;
    self(o)->node = n;
    return o;
  };
  root_ = make(incline_atk_get_type(), -1);
  root_->role = ATK_ROLE_APPLICATION;
  // Every node, walked from the window down.
  std::vector<Node> order{0};
  for (std::size_t i = 0; i < order.size(); ++i)
    for (int k = 0; k < tree_->childCount(order[i]); ++k) order.push_back(tree_->child(order[i], k));
  objects_.assign(order.size(), nullptr);
  states_.assign(order.size(), 0);
  texts_.assign(order.size(), {});
  for (Node n : order) {
    const AccessibleRole r = tree_->role(n);
    AtkObject* o = make(typeFor(r), n);
    o->role = atkRole(r);
    atk_object_set_accessible_id(o, tree_->id(n).c_str());
    objects_[static_cast<std::size_t>(n)] = o;
    states_[static_cast<std::size_t>(n)] = tree_->states(n);
    texts_[static_cast<std::size_t>(n)] = tree_->text(n);
  }
  for (Node n : order) {
    const Node p = tree_->parent(n);
    atk_object_set_parent(object(n), p < 0 ? root_ : object(p));
  }

  // The bridge's sources are ours to run, on this thread.
  g_main_context_acquire(g_main_context_default());
  AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = utilRoot;
  util->get_toolkit_name = utilToolkitName;
  util->get_toolkit_version = utilToolkitVersion;
  theBridge = this;
  return atk_bridge_adaptor_init(nullptr, nullptr) == 0;
}

void Bridge::changed(Node n, Change what) {
  AtkObject* o = object(n);
  const auto i = static_cast<std::size_t>(n);
  switch (what) {
    case Change::Name:
      g_object_notify(G_OBJECT(o), "accessible-name");
      break;
    case Change::Description:
      g_object_notify(G_OBJECT(o), "accessible-description");
      break;
    case Change::Text: {
      const std::string now = tree_->text(n);
      const std::string& was = texts_[i];
      if (now == was) break;
      if (!was.empty())
        g_signal_emit_by_name(o, "text-remove", 0, static_cast<gint>(g_utf8_strlen(was.c_str(), -1)),
                              was.c_str());
      if (!now.empty())
        g_signal_emit_by_name(o, "text-insert", 0, static_cast<gint>(g_utf8_strlen(now.c_str(), -1)),
                              now.c_str());
      texts_[i] = now;
      if (const int at = tree_->caret(n); at >= 0) g_signal_emit_by_name(o, "text-caret-moved", at);
      break;
    }
    case Change::States: {
      const unsigned now = tree_->states(n), was = states_[i];
      states_[i] = now;
      auto tell = [&](unsigned bit, std::initializer_list<AtkStateType> states) {
        if ((now ^ was) & bit)
          for (AtkStateType s : states) atk_object_notify_state_change(o, s, (now & bit) != 0);
      };
      tell(platform::StateShowing, {ATK_STATE_VISIBLE, ATK_STATE_SHOWING});
      tell(platform::StateEnabled, {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE});
      tell(platform::StateFocusable, {ATK_STATE_FOCUSABLE});
      tell(platform::StateFocused, {ATK_STATE_FOCUSED});
      tell(platform::StateWrong, {ATK_STATE_INVALID_ENTRY});
      // A check's mark is also said as the cell's description.
      if ((now ^ was) & (platform::StateRight | platform::StateWrong))
        g_object_notify(G_OBJECT(o), "accessible-description");
      break;
    }
    case Change::Children:
      break;
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) platform::atspi::Module* incline_atspi_open(
    AccessibleTree* tree, platform::atspi::OriginFn origin, void* context) {
  auto bridge = std::make_unique<Bridge>(tree, origin, context);
  if (!bridge->start()) {
    theBridge = nullptr;
    return nullptr;
  }
  return bridge.release();
}
