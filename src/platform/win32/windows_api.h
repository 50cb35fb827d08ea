// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// <windows.h> as the back end uses it: without min and max macros, and without the parts of it
// (sockets, OLE) that nothing here needs.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
