// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// The one way a cairo surface is owned here: destroyed with its owner.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const;
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

}  // namespace ui
