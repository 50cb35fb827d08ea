# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the measuring scripts: sourced, not run, with BUILD set to the build folder.

# Builds the targets named in BUILD, or ends the script saying why.
build_targets() {
  cmake --build "$BUILD" --target "$@" >/dev/null ||
    { echo "$(basename "$0"): cannot build in $BUILD (configure it first: cmake --preset release)" >&2; exit 2; }
}
