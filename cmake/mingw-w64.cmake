# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds for 64-bit Windows with Debian's mingw-w64. The libraries come from the prefix
# that `tools/cross-deps.sh windows` builds (INCLINE_MINGW_PREFIX, as a cache variable or from
# the environment); they are found through their pkg-config files, static.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
# The posix thread model: the win32 one has no std::thread, std::mutex or std::future.
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
# GCC 12 warns of overlapping copies inside libstdc++'s own string code where there are none
# (GCC bug 105329); this build of it does so for some of our string code at -O2.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

if(NOT INCLINE_MINGW_PREFIX)
  set(INCLINE_MINGW_PREFIX "$ENV{INCLINE_MINGW_PREFIX}")
endif()
if(NOT INCLINE_MINGW_PREFIX)
  message(FATAL_ERROR "Set INCLINE_MINGW_PREFIX to the prefix made by tools/cross-deps.sh windows")
endif()
# try_compile projects read this file again, without the cache.
set(ENV{INCLINE_MINGW_PREFIX} "${INCLINE_MINGW_PREFIX}")

set(CMAKE_FIND_ROOT_PATH ${INCLINE_MINGW_PREFIX} /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the Windows libraries, and names their static dependencies too.
set(ENV{PKG_CONFIG_LIBDIR} "${INCLINE_MINGW_PREFIX}/lib/pkgconfig:/usr/${_triple}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# One file to hand out: no libstdc++, libgcc or winpthread DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Tests and tools of the build run under Wine.
find_program(INCLINE_WINE wine)
if(INCLINE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${INCLINE_WINE})
endif()
