// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/clipboard.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <string>

#include "platform/utf8.h"

namespace platform::x11 {

namespace {

// More than a paste ever reads at once; a request for it stays under the server's limit.
constexpr std::size_t kMaxRead = std::size_t{16} << 20;

struct Wanted {
  Window window;
  Atom atom;  // the selection, or the property
};

Bool isSelectionNotify(Display*, XEvent* e, XPointer arg) {
  const auto* w = reinterpret_cast<const Wanted*>(arg);
  return e->type == SelectionNotify && e->xselection.requestor == w->window &&
         e->xselection.selection == w->atom;
}

Bool isNewValue(Display*, XEvent* e, XPointer arg) {
  const auto* w = reinterpret_cast<const Wanted*>(arg);
  return e->type == PropertyNotify && e->xproperty.window == w->window && e->xproperty.atom == w->atom &&
         e->xproperty.state == PropertyNewValue;
}

struct Property {
  Atom type = None;
  int format = 0;
  std::size_t bytes = 0;  // all of it, not only what was read
  std::string data;
};

// Reads at most `maxBytes` of a property, leaving it in place.
Property readProperty(Display* d, Window w, Atom p, std::size_t maxBytes) {
  Property out;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const long units = static_cast<long>((std::min(maxBytes, kMaxRead) + 3) / 4);
  if (XGetWindowProperty(d, w, p, 0, units, False, AnyPropertyType, &out.type, &out.format, &n, &after,
                         &data) != Success)
    return {};
  if (data && out.format == 8) {
    out.data.assign(reinterpret_cast<const char*>(data), std::min<std::size_t>(n, maxBytes));
    out.bytes = n + after;
  } else if (out.format != 0) {
    out.bytes = n * static_cast<std::size_t>(out.format / 8) + after;
  }
  if (data) XFree(data);
  return out;
}

std::string latin1ToUtf8(const std::string& s) {
  std::string out;
  for (char ch : s) utf8::append(out, static_cast<unsigned char>(ch));
  return out;
}

// Latin-1 for a requestor that asks for STRING; false when the text holds other characters.
bool utf8ToLatin1(std::string_view s, std::string* out) {
  out->clear();
  while (!s.empty()) {
    const utf8::Decoded d = utf8::decode(s);
    if (!d.valid || d.cp > 0xFF) return false;
    out->push_back(static_cast<char>(d.cp));
    s.remove_prefix(d.size);
  }
  return true;
}

}  // namespace

void Clipboard::copy(const std::string& utf8, Time when) {
  if (!window_) return;
  text_ = utf8;
  XSetSelectionOwner(dpy_, atoms_.CLIPBOARD, window_, when);
  owned_ = XGetSelectionOwner(dpy_, atoms_.CLIPBOARD) == window_;
  ownedSince_ = when;
}

Atom Clipboard::pasteProperty() {
  // A property still taking an earlier transfer's increments is not used again.
  for (int i = 0;; ++i) {
    Atom a = XInternAtom(dpy_, ("INCLINE_PASTE_" + std::to_string(i)).c_str(), False);
    if (std::none_of(draining_.begin(), draining_.end(), [a](const Draining& d) { return d.property == a; }))
      return a;
  }
}

void Clipboard::drain(Atom property) { draining_.push_back({property, monotonicMs() + kDrainMs}); }

std::string Clipboard::paste(std::size_t maxBytes, Time when) {
  if (!window_ || maxBytes == 0) return {};
  if (owned_) return text_.substr(0, utf8::cut(text_, maxBytes));
  // One deadline for everything the owner is asked: an owner that never answers, answers
  // nothing but refusals, or trickles increments, ends the paste in the same time.
  const std::uint64_t until = monotonicMs() + kWaitMs;
  const Atom prop = pasteProperty();
  Property got;
  for (Atom target : {atoms_.UTF8_STRING, Atom(XA_STRING)}) {
    XConvertSelection(dpy_, atoms_.CLIPBOARD, target, prop, window_, when);
    XFlush(dpy_);
    XEvent e;
    Wanted sel{window_, atoms_.CLIPBOARD};
    if (!waitForEvent(dpy_, &e, isSelectionNotify, reinterpret_cast<XPointer>(&sel), until, wakeFd_))
      return {};                                  // nobody answers: an owner that has hung, or none at all
    if (e.xselection.property == None) continue;  // the owner has no text of this kind
    got = readProperty(dpy_, window_, prop, maxBytes);
    if (got.type != atoms_.INCR) XDeleteProperty(dpy_, window_, prop);
    break;
  }

  if (got.type == atoms_.INCR) {
    // Deleting the property asks for the first increment; each one read and deleted asks for
    // the next, until an empty one ends it.
    got.data.clear();
    Wanted change{window_, prop};
    XEvent e;
    // The owner's writing of the INCR property itself was a change too.
    while (XCheckIfEvent(dpy_, &e, isNewValue, reinterpret_cast<XPointer>(&change))) {
    }
    XDeleteProperty(dpy_, window_, prop);
    XFlush(dpy_);
    for (;;) {
      if (!waitForEvent(dpy_, &e, isNewValue, reinterpret_cast<XPointer>(&change), until, wakeFd_)) {
        // Out of time, or closing: what came is kept, the rest let through.
        drain(prop);
        break;
      }
      Property part = readProperty(dpy_, window_, prop, maxBytes - got.data.size());
      if (part.type == None) continue;  // a change reported late, of a property since deleted
      XDeleteProperty(dpy_, window_, prop);
      XFlush(dpy_);
      if (part.bytes == 0) break;
      // Increments that are not bytes are no text of ours, and would never fill the cell.
      const bool text = part.format == 8;
      if (text) got.data += part.data;
      if (!text || got.data.size() >= maxBytes) {
        // Enough: the owner still sends the rest, which the event loop deletes unread.
        drain(prop);
        break;
      }
    }
    got.type = atoms_.UTF8_STRING;
  }
  std::string text = got.type == XA_STRING ? latin1ToUtf8(got.data) : got.data;
  text.resize(utf8::cut(text, maxBytes));
  return text;
}

bool Clipboard::handle(const XEvent& e) {
  switch (e.type) {
    case SelectionRequest:
      answer(e.xselectionrequest);
      return true;
    case SelectionClear:
      if (e.xselectionclear.selection == atoms_.CLIPBOARD) {
        owned_ = false;
        text_.clear();
      }
      return true;
    case PropertyNotify: {
      auto it = std::find_if(draining_.begin(), draining_.end(),
                             [&](const Draining& d) { return d.property == e.xproperty.atom; });
      if (e.xproperty.window != window_ || it == draining_.end()) return false;
      if (e.xproperty.state != PropertyNewValue) return true;
      // An owner that sends without end is left waiting for a deletion that does not come; the
      // property is not used again, so its transfer cannot run into a later paste.
      if (monotonicMs() >= it->untilMs) return true;
      const Property part = readProperty(dpy_, window_, e.xproperty.atom, 0);
      if (part.type == None) return true;  // already deleted
      const bool last = part.bytes == 0;
      XDeleteProperty(dpy_, window_, e.xproperty.atom);
      XFlush(dpy_);
      if (last) draining_.erase(it);
      return true;
    }
    default:
      return false;
  }
}

void Clipboard::answer(const XSelectionRequestEvent& r) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.property = None;
  reply.xselection.time = r.time;
  const bool ours = owned_ && r.selection == atoms_.CLIPBOARD &&
                    (r.time == CurrentTime || ownedSince_ == CurrentTime || r.time >= ownedSince_);
  // A requestor of the old kind names no property: the target's name is used.
  const Atom property = r.property != None ? r.property : r.target;
  if (ours && writeTarget(r.requestor, property, r.target)) reply.xselection.property = property;
  XSendEvent(dpy_, r.requestor, False, NoEventMask, &reply);
  XFlush(dpy_);
}

bool Clipboard::writeTarget(Window requestor, Atom property, Atom target) {
  if (target == atoms_.TARGETS) {
    long targets[] = {static_cast<long>(atoms_.TARGETS), static_cast<long>(atoms_.TIMESTAMP),
                      static_cast<long>(atoms_.UTF8_STRING), static_cast<long>(atoms_.TEXT), XA_STRING};
    XChangeProperty(dpy_, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(targets), 5);
    return true;
  }
  if (target == atoms_.TIMESTAMP) {
    long t = static_cast<long>(ownedSince_);
    XChangeProperty(dpy_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&t), 1);
    return true;
  }
  // What we copy is a results cell's text; one that would not fit in one request is refused
  // rather than sent in increments.
  const std::size_t limit = static_cast<std::size_t>(XMaxRequestSize(dpy_)) * 4 - 64;
  std::string bytes;
  Atom type = target;
  if (target == atoms_.UTF8_STRING || target == atoms_.TEXT) {
    bytes = text_;
    type = atoms_.UTF8_STRING;
  } else if (target != XA_STRING || !utf8ToLatin1(text_, &bytes)) {
    return false;
  }
  if (bytes.size() > limit) return false;
  XChangeProperty(dpy_, requestor, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  return true;
}

}  // namespace platform::x11
