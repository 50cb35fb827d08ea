// SPDX-License-Identifier: GPL-3.0-or-later
// incline-lab-script: plays a script of user actions on the real window, built on the headless
// back end with its virtual clock, and writes screenshots and state dumps.
//
//   click NAME | click X Y     mouse click at a control's centre or at client (device) coordinates
//   type TEXT                  one keystroke per character
//   key NAME                   Tab, Shift+Tab, Esc, Enter, Space, Backspace, Delete, Left, Right,
//                              Home, End, Shift+Left, Shift+Right, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X,
//                              Shift+Insert, Alt+0..Alt+9; Space also types its space, as a
//                              keyboard does
//   clip TEXT                  puts TEXT on the clipboard, for a paste after it
//   close                      the window's close box
//   wait MS                    the following actions happen MS milliseconds later
//   shot FILE.png              the client area as it is on the screen
//   dump FILE.json             the window's state
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/state_dump.h"
#include "app/unit1.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_backend.h"
#include "ui/application.h"

namespace {

using platform::Event;
using platform::Key;

namespace ev = platform::events;

struct KeyStroke {
  Key key;
  unsigned mods;
  char letter = 0;
  const char* types = nullptr;  // the text the key types, after it goes down
};

const std::map<std::string, KeyStroke>& keyNames() {
  static const std::map<std::string, KeyStroke> k = [] {
    std::map<std::string, KeyStroke> m = {
        {"Tab", {Key::Tab, 0}},
        {"Shift+Tab", {Key::Tab, platform::ModShift}},
        {"Esc", {Key::Escape, 0}},
        {"Enter", {Key::Enter, 0}},
        {"Space", {Key::Space, 0, 0, " "}},
        {"Backspace", {Key::Backspace, 0}},
        {"Delete", {Key::Delete, 0}},
        {"Left", {Key::Left, 0}},
        {"Right", {Key::Right, 0}},
        {"Home", {Key::Home, 0}},
        {"End", {Key::End, 0}},
        {"Shift+Left", {Key::Left, platform::ModShift}},
        {"Shift+Right", {Key::Right, platform::ModShift}},
        {"Ctrl+A", {Key::Letter, platform::ModCtrl, 'A'}},
        {"Ctrl+C", {Key::Letter, platform::ModCtrl, 'C'}},
        {"Ctrl+V", {Key::Letter, platform::ModCtrl, 'V'}},
        {"Ctrl+X", {Key::Letter, platform::ModCtrl, 'X'}},
        {"Shift+Insert", {Key::Insert, platform::ModShift}},
    };
    // The bench's access keys.
    for (char d = '0'; d <= '9'; ++d) m[std::string("Alt+") + d] = {Key::Letter, platform::ModAlt, d};
    return m;
  }();
  return k;
}

bool writeDump(const std::string& path, platform::HeadlessBackend& backend) {
  std::ofstream out(path);
  out << stateJson(backend);
  return static_cast<bool>(out);
}

// Called from a queued call: the click's events are taken next, by the pump that ran it, so
// the press is painted before the release is handled, as with a real back end.
void clickAt(platform::HeadlessBackend& backend, platform::Point p) {
  for (const Event& e : ev::click(p)) backend.postNext(e);
}

int fail(int line, const std::string& what) {
  std::cerr << "incline-lab-script: line " << line << ": " << what << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::ifstream file;
  std::istream* in = &std::cin;
  platform::HeadlessBackend backend;
  // --screen WxH: a display of that size that has no 1600 x 900 mode to switch to;
  // --frame WxH: the window frame's extra size (16x38 unless told, 0x0 without a window manager);
  // --density D: the system asks for D device pixels per layout pixel;
  // --workarea X,Y,WxH: the part of the desktop windows may use (the whole desktop unless told).
  int arg = 1;
  for (; arg + 1 < argc && std::string(argv[arg]).rfind("--", 0) == 0; arg += 2) {
    const std::string opt = argv[arg], val = argv[arg + 1];
    int w = 0, h = 0;
    char x = 0;
    std::istringstream vs(val);
    if (opt == "--screen" && vs >> w >> x >> h && x == 'x' && w > 0 && h > 0) {
      backend.setAcceptsDisplayModes(false);
      backend.setPrimaryScreenSize({w, h});
      backend.setDesktopRect({0, 0, w, h});
    } else if (opt == "--frame" && vs >> w >> x >> h && x == 'x' && w >= 0 && h >= 0) {
      backend.setFrameExtents({w, h});
    } else if (int l = 0, t = 0; opt == "--workarea" && vs >> l >> x && x == ',' && vs >> t >> x &&
                                 x == ',' && vs >> w >> x >> h && x == 'x' && w > 0 && h > 0) {
      backend.setWorkArea({l, t, w, h});
    } else if (double d = 0; opt == "--density" && vs >> d && d > 0) {
      backend.setDisplayScale(d);
    } else {
      std::cerr << "incline-lab-script: bad option " << opt << " " << val << "\n";
      return 2;
    }
  }
  if (argc - arg > 1) {
    std::cerr << "usage: incline-lab-script [--screen WxH] [--frame WxH] [--density D] [--workarea X,Y,WxH] "
                 "[SCRIPT]\n";
    return 2;
  }
  if (arg < argc && std::string(argv[arg]) != "-") {
    file.open(argv[arg]);
    if (!file) {
      std::cerr << "incline-lab-script: cannot read " << argv[arg] << "\n";
      return 2;
    }
    in = &file;
  }

  ui::TApplication app(backend);
  app.Initialize();
  app.CreateForm(mainForm);

  std::uint64_t at = 0;
  std::string text;
  int lineNo = 0;
  bool failed = false;
  // Every action is queued at its virtual time before anything runs, so a bad line stops the
  // script before it has done anything.
  while (std::getline(*in, text)) {
    ++lineNo;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos || text[b] == '#') continue;
    std::istringstream ls(text.substr(b));
    std::string verb;
    ls >> verb;
    std::string rest;
    std::getline(ls, rest);
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    if (verb == "click") {
      std::istringstream as(rest);
      int x, y;
      std::string extra;
      if (as >> x >> y && !(as >> extra)) {
        backend.post(at, ev::invoke([&backend, x, y] { clickAt(backend, {x, y}); }));
      } else if (!rest.empty() && rest.find(' ') == std::string::npos) {
        if (!mainForm->findControl(rest)) return fail(lineNo, "no control named " + rest);
        backend.post(at, ev::invoke([&backend, name = rest] {
                       ui::TControl* c = mainForm->findControl(name);
                       ui::Point o = c->clientOrigin();
                       // The control's centre, in the device pixels a click lands on.
                       const double s = mainForm->Scale();
                       clickAt(backend, {static_cast<int>((o.x + c->Width() / 2) * s),
                                         static_cast<int>((o.y + c->Height() / 2) * s)});
                     }));
      } else {
        return fail(lineNo, "click takes a control name or X Y");
      }
    } else if (verb == "type") {
      for (Event& t : ev::typed(rest)) backend.post(at, std::move(t));
    } else if (verb == "key") {
      auto it = keyNames().find(rest);
      if (it == keyNames().end()) return fail(lineNo, "unknown key " + rest);
      const KeyStroke& k = it->second;
      backend.post(at, ev::key(k.key, k.mods, k.letter));
      if (k.types) backend.post(at, ev::text(k.types));
    } else if (verb == "clip") {
      backend.post(at, ev::invoke([&backend, text = rest] { backend.setClipboardText(text); }));
    } else if (verb == "close" && rest.empty()) {
      backend.post(at, ev::close());
    } else if (verb == "wait") {
      std::istringstream as(rest);
      long long ms;
      std::string extra;
      if (!(as >> ms) || ms < 0 || (as >> extra)) return fail(lineNo, "wait takes milliseconds");
      at += static_cast<std::uint64_t>(ms);
    } else if ((verb == "shot" || verb == "dump") && !rest.empty()) {
      const bool shot = verb == "shot";
      backend.post(at, ev::invoke([&backend, &failed, shot, path = rest] {
                     bool ok;
                     if (shot) {
                       mainForm->paintInvalid();
                       ok = backend.writeFramePng(path);
                     } else {
                       ok = writeDump(path, backend);
                     }
                     if (!ok) {
                       std::cerr << "incline-lab-script: cannot write " << path << "\n";
                       failed = true;
                     }
                   }));
    } else {
      return fail(lineNo, "cannot read \"" + text + "\"");
    }
  }

  // Runs until the script is played out and no handler is running any more (or the window
  // is closed).
  app.Run();
  return failed ? 1 : 0;
}
