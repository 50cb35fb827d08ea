// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atspi/status.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace platform::atspi {

namespace {

std::uint64_t nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000 + static_cast<std::uint64_t>(t.tv_nsec) / 1000000;
}

// A socket of the first unix: address in a bus address list ("unix:path=...;unix:abstract=...").
int connectTo(std::string_view address) {
  while (!address.empty()) {
    std::string_view one = address.substr(0, address.find(';'));
    address.remove_prefix(std::min(address.size(), one.size() + 1));
    if (one.rfind("unix:", 0) != 0) continue;
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    socklen_t len = 0;
    for (std::string_view kv = one.substr(5); !kv.empty();) {
      std::string_view pair = kv.substr(0, kv.find(','));
      kv.remove_prefix(std::min(kv.size(), pair.size() + 1));
      const bool abstract = pair.rfind("abstract=", 0) == 0;
      if (!abstract && pair.rfind("path=", 0) != 0) continue;
      std::string_view value = pair.substr(pair.find('=') + 1);
      if (value.size() + 2 > sizeof sa.sun_path) break;
      // An abstract name follows a nul byte; a path is followed by one.
      std::memcpy(sa.sun_path + (abstract ? 1 : 0), value.data(), value.size());
      len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + value.size() + 1);
    }
    if (!len) continue;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), len) == 0) return fd;
    close(fd);
  }
  return -1;
}

// The bus's wire format, little-endian, as much of it as the two calls need.
struct Writer {
  std::string b;
  void align(std::size_t n) {
    while (b.size() % n) b += '\0';
  }
  void u8(std::uint8_t v) { b += static_cast<char>(v); }
  void u32(std::uint32_t v) {
    align(4);
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i) & 0xFF);
  }
  void str(std::string_view s) {
    u32(static_cast<std::uint32_t>(s.size()));
    b += s;
    b += '\0';
  }
  void sig(std::string_view s) {
    u8(static_cast<std::uint8_t>(s.size()));
    b += s;
    b += '\0';
  }
  // A header field: its code and a variant of one basic type.
  void field(std::uint8_t code, char type, std::string_view value) {
    align(8);
    u8(code);
    sig(std::string_view(&type, 1));
    if (type == 'g')
      sig(value);
    else
      str(value);
  }
};

std::string methodCall(std::uint32_t serial, std::string_view dest, std::string_view path,
                       std::string_view iface, std::string_view member, std::string_view signature,
                       const std::string& body) {
  Writer fields;
  // Offsets count from the message's start: the fields begin at 16, a multiple of 8.
  fields.b.assign(16, '\0');
  fields.field(1, 'o', path);
  fields.field(2, 's', iface);
  fields.field(3, 's', member);
  fields.field(6, 's', dest);
  if (!signature.empty()) fields.field(8, 'g', signature);
  const auto fieldsLen = static_cast<std::uint32_t>(fields.b.size() - 16);
  Writer m;
  m.u8('l');
  m.u8(1);  // a method call
  m.u8(2);  // NO_AUTO_START: asking must not start the launcher
  m.u8(1);
  m.u32(static_cast<std::uint32_t>(body.size()));
  m.u32(serial);
  m.u32(fieldsLen);
  m.b += fields.b.substr(16);
  m.align(8);
  m.b += body;
  return m.b;
}

struct Reader {
  std::string_view b;
  bool big;
  std::size_t at = 0;
  bool ok = true;
  void align(std::size_t n) { at = (at + n - 1) / n * n; }
  std::uint32_t u32() {
    align(4);
    if (at + 4 > b.size()) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(big ? i : 3 - i)]);
      v = v << 8 | byte;
    }
    at += 4;
    return v;
  }
  std::uint8_t u8() {
    if (at >= b.size()) {
      ok = false;
      return 0;
    }
    return static_cast<std::uint8_t>(b[at++]);
  }
  std::string_view sig() {
    const std::size_t n = u8();
    if (at + n + 1 > b.size()) {
      ok = false;
      return {};
    }
    std::string_view s = b.substr(at, n);
    at += n + 1;
    return s;
  }
  void skipString() {
    const std::size_t n = u32();
    at += n + 1;
  }
};

}  // namespace

// A message of the bus, as much of it as is read here.
struct Message {
  std::uint8_t type = 0;
  std::uint32_t replySerial = 0;
  std::string body;
  bool big = false;
};

namespace {

// One whole message off the front of `in`, if it holds one.
std::optional<Message> takeMessage(std::string& in) {
  if (in.size() < 16) return std::nullopt;
  Reader h{in, in[0] == 'B'};
  h.at = 4;
  const std::uint32_t bodyLen = h.u32();
  h.u32();  // serial
  const std::uint32_t fieldsLen = h.u32();
  const std::size_t bodyAt = (16 + static_cast<std::size_t>(fieldsLen) + 7) / 8 * 8;
  if (in.size() < bodyAt + bodyLen) return std::nullopt;
  Message m;
  m.type = static_cast<std::uint8_t>(in[1]);
  m.big = h.big;
  while (h.ok && h.at < 16 + fieldsLen) {
    h.align(8);
    const std::uint8_t code = h.u8();
    const std::string_view type = h.sig();
    if (type == "u") {
      const std::uint32_t v = h.u32();
      if (code == 5) m.replySerial = v;
    } else if (type == "s" || type == "o") {
      h.skipString();
    } else if (type == "g") {
      h.sig();
    } else {
      break;  // no other type appears in a header
    }
  }
  m.body = in.substr(bodyAt, bodyLen);
  in.erase(0, bodyAt + bodyLen);
  return m;
}

// The boolean in a Properties.Get reply's variant.
std::optional<bool> variantBool(const Message& m) {
  Reader r{m.body, m.big};
  if (r.sig() != "b") return std::nullopt;
  const std::uint32_t v = r.u32();
  if (!r.ok) return std::nullopt;
  return v != 0;
}

bool sendAll(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = send(fd, s.data(), s.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Appends what arrives before the deadline; false on the deadline, an error or the end.
bool receive(int fd, std::string& into, std::uint64_t deadline) {
  const std::uint64_t now = nowMs();
  if (now >= deadline) return false;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(deadline - now)) <= 0) return false;
  char buf[4096];
  const ssize_t n = recv(fd, buf, sizeof buf, 0);
  if (n <= 0) return false;
  into.append(buf, static_cast<std::size_t>(n));
  return true;
}

// What a PropertiesChanged signal of org.a11y.Status says of the two booleans (body "sa{sv}as").
void readChanged(const Message& m, bool& isEnabled, bool& screenReader) {
  Reader r{m.body, m.big};
  const std::size_t n = r.u32();
  if (!r.ok || std::string_view(m.body).substr(r.at, n) != "org.a11y.Status") return;
  r.at += n + 1;
  const std::size_t len = r.u32();
  r.align(8);
  const std::size_t end = r.at + len;
  while (r.ok && r.at < end) {
    r.align(8);
    const std::size_t k = r.u32();
    if (!r.ok || r.at + k > m.body.size()) return;
    const std::string_view key = std::string_view(m.body).substr(r.at, k);
    r.at += k + 1;
    if (r.sig() != "b") return;  // the status has booleans only
    const bool v = r.u32() != 0;
    if (!r.ok) return;
    if (key == "IsEnabled") isEnabled = v;
    if (key == "ScreenReaderEnabled") screenReader = v;
  }
}

}  // namespace

std::unique_ptr<StatusWatch> StatusWatch::open(const std::string& address, int timeoutMs) {
  const std::uint64_t deadline = nowMs() + static_cast<std::uint64_t>(timeoutMs);
  std::unique_ptr<StatusWatch> w(new StatusWatch(connectTo(address)));
  const int fd = w->fd_;
  if (fd < 0) return nullptr;
  // EXTERNAL authentication: the peer's uid, checked by the kernel, written in hex digits.
  std::string uid = std::to_string(getuid()), hex;
  for (char c : uid) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  if (!sendAll(fd, std::string("\0AUTH EXTERNAL ", 15) + hex + "\r\n")) return nullptr;
  std::string& in = w->in_;
  while (in.find("\r\n") == std::string::npos)
    if (!receive(fd, in, deadline)) return nullptr;
  if (in.rfind("OK ", 0) != 0) return nullptr;
  in.erase(0, in.find("\r\n") + 2);

  Writer enabled, reader, match;
  enabled.str("org.a11y.Status");
  enabled.str("IsEnabled");
  reader.str("org.a11y.Status");
  reader.str("ScreenReaderEnabled");
  match.str(
      "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',interface='org.freedesktop.DBus.Properties',"
      "member='PropertiesChanged',arg0='org.a11y.Status'");
  const std::string_view props = "org.freedesktop.DBus.Properties";
  const std::string_view dbus = "org.freedesktop.DBus";
  std::string out = "BEGIN\r\n";
  out += methodCall(1, dbus, "/org/freedesktop/DBus", dbus, "Hello", "", "");
  // Watched before it is asked, so that no change falls between the answer and the watch.
  out += methodCall(2, dbus, "/org/freedesktop/DBus", dbus, "AddMatch", "s", match.b);
  out += methodCall(3, "org.a11y.Bus", "/org/a11y/bus", props, "Get", "ss", enabled.b);
  out += methodCall(4, "org.a11y.Bus", "/org/a11y/bus", props, "Get", "ss", reader.b);
  if (!sendAll(fd, out)) return nullptr;

  std::optional<bool> answers[2];
  int pending = 2;
  while (pending > 0) {
    while (std::optional<Message> m = takeMessage(in)) {
      if (m->type == 4) {
        w->take(*m);
        continue;
      }
      if (m->replySerial != 3 && m->replySerial != 4) continue;
      if (m->type == 3) return nullptr;  // an error: no launcher on this bus
      if (m->type != 2) continue;
      answers[m->replySerial - 3] = variantBool(*m);
      --pending;
    }
    if (pending > 0 && !receive(fd, in, deadline)) return nullptr;
  }
  if (!answers[0] || !answers[1]) return nullptr;
  w->isEnabled_ = *answers[0];
  w->screenReader_ = *answers[1];
  return w;
}

StatusWatch::~StatusWatch() {
  if (fd_ >= 0) close(fd_);
}

void StatusWatch::take(const Message& m) { readChanged(m, isEnabled_, screenReader_); }

bool StatusWatch::read() {
  char buf[4096];
  for (;;) {
    const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      in_.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return false;  // the bus has gone
  }
  while (std::optional<Message> m = takeMessage(in_))
    if (m->type == 4) take(*m);
  return true;
}

std::unique_ptr<StatusWatch> watchSessionStatus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address && *address ? StatusWatch::open(address, 500) : nullptr;
}

}  // namespace platform::atspi
