// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// Whether an assistive technology runs, asked before anything of AT-SPI2 is loaded: the
// accessibility bus's launcher keeps org.a11y.Status on the session bus, whose IsEnabled (or
// ScreenReaderEnabled) a screen reader sets when it starts. Asked over the session bus's
// socket directly, in a few hundred bytes of the bus's own protocol, so that a desktop without
// one loads no bus library for the question; the launcher is not started for it.
namespace platform::atspi {

// The session bus at `address` (DBUS_SESSION_BUS_ADDRESS's form), waiting `timeoutMs` at most.
// nullopt when the bus or the launcher cannot be asked.
std::optional<bool> askStatus(const std::string& address, int timeoutMs);

// askStatus on $DBUS_SESSION_BUS_ADDRESS; false without one.
bool assistiveTechnologyRuns();

}  // namespace platform::atspi
