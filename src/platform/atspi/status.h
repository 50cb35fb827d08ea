// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

// Whether an assistive technology runs, asked before anything of AT-SPI2 is loaded: the
// accessibility bus's launcher keeps org.a11y.Status on the session bus, whose IsEnabled (or
// ScreenReaderEnabled) a screen reader sets when it starts. Asked over the session bus's
// socket directly, in a few hundred bytes of the bus's own protocol, so that a desktop without
// one loads no bus library for the question; the launcher is not started for it. The
// connection then stays, watching for the status to change (a screen reader started later):
// its socket is silent until it does.
namespace platform::atspi {

struct Message;

class StatusWatch {
 public:
  // The session bus at `address` (DBUS_SESSION_BUS_ADDRESS's form), asked within `timeoutMs`;
  // null when the bus or the launcher cannot be asked.
  static std::unique_ptr<StatusWatch> open(const std::string& address, int timeoutMs);
  ~StatusWatch();
  StatusWatch(const StatusWatch&) = delete;
  StatusWatch& operator=(const StatusWatch&) = delete;

  bool enabled() const { return isEnabled_ || screenReader_; }
  // The socket to poll for changes.
  int fd() const { return fd_; }
  // Takes what the socket holds, without waiting; false once the bus has gone.
  bool read();

 private:
  explicit StatusWatch(int fd) : fd_(fd) {}
  void take(const Message& m);

  int fd_;
  std::string in_;
  bool isEnabled_ = false;
  bool screenReader_ = false;
};

// StatusWatch::open on $DBUS_SESSION_BUS_ADDRESS; null without one.
std::unique_ptr<StatusWatch> watchSessionStatus();

}  // namespace platform::atspi
