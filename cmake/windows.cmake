# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program, cross-built with cmake/mingw-w64.cmake: the Win32 back end, the faces
# the program carries, its resources (manifest, icon, version), and the test programs, which
# carry the faces too.
enable_language(RC)
# No build time in the files: two builds of one commit are the same bytes.
add_link_options(-Wl,--no-insert-timestamp)

# --- The faces: the same files fontconfig finds on Debian, compiled in ---
include(${CMAKE_CURRENT_LIST_DIR}/faces.cmake)
incline_face_files(_face_files)
incline_faces_table(CARRY ${_face_files})
set(_gen ${CMAKE_BINARY_DIR}/generated)

# cairo's static library uses GDI for its Windows surface and fonts, which we leave unused.
target_link_libraries(incline_ui PUBLIC gdi32 msimg32)
# mingw-w64's <cmath> names M_PI only when asked to.
target_compile_definitions(incline_ui PUBLIC _USE_MATH_DEFINES)

# --- The back end ---
file(GLOB _win32_backend CONFIGURE_DEPENDS src/platform/win32/*.cpp)
add_library(incline_win32 STATIC ${_win32_backend})
target_include_directories(incline_win32 PUBLIC src)
target_link_libraries(incline_win32 PUBLIC gdi32 user32 winmm)

# --- The icon, drawn by the icon tool built for this machine ---
include(ExternalProject)
set(_host ${CMAKE_BINARY_DIR}/host)
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(_host_build $(MAKE) incline-lab-icons)  # shares the outer make's jobs
else()
  set(_host_build ${CMAKE_COMMAND} --build ${_host} --target incline-lab-icons)
endif()
ExternalProject_Add(host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${_host}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DINCLINE_TESTS=OFF -DINCLINE_BENCHMARKS=OFF
  BUILD_COMMAND ${_host_build}
  BUILD_BYPRODUCTS ${_host}/incline-lab-icons
  INSTALL_COMMAND ""
  BUILD_ALWAYS TRUE)
set(_ico ${CMAKE_BINARY_DIR}/icons/incline-lab.ico)
add_custom_command(OUTPUT ${_ico}
  COMMAND ${_host}/incline-lab-icons ${CMAKE_BINARY_DIR}/icons 16 20 24 32 40 48 64 256 --ico ${_ico}
  DEPENDS host_tools ${_host}/incline-lab-icons
  COMMENT "Drawing the Windows icon")

# --- Resources: manifest, icon, version ---
configure_file(cmake/windows/incline-lab.manifest ${_gen}/incline-lab.manifest COPYONLY)
configure_file(cmake/windows/incline-lab.rc.in ${_gen}/incline-lab.rc @ONLY)
set_source_files_properties(${_gen}/incline-lab.rc PROPERTIES OBJECT_DEPENDS "${_ico};${_gen}/incline-lab.manifest")

add_executable(incline-lab WIN32 src/app/win32/main.cpp ${_gen}/incline-lab.rc)
target_link_libraries(incline-lab PRIVATE incline_lab incline_faces incline_win32)

# The yardstick of perf/wine.sh: the first frame in a bare Win32 window, the floor of a start
# under Wine.
add_executable(floor-window-win32 WIN32 perf/windows/floor_window.cpp)
target_link_libraries(floor-window-win32 PRIVATE gdi32 user32)

# The scripted runner, for the same screens drawn on Windows.
add_executable(incline-lab-script tools/script_runner.cpp src/app/win32/register_faces.cpp)
target_link_libraries(incline-lab-script PRIVATE incline_lab incline_headless incline_faces)

if(INCLINE_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  # One Wine process a test program, not one a test: each start of Wine costs about a second.
  foreach(t unit lab)
    file(GLOB _src CONFIGURE_DEPENDS tests/${t}/*.cpp)
    add_executable(${t}_tests ${_src} src/app/win32/register_faces.cpp)
    target_include_directories(${t}_tests PRIVATE tests)
    # Test data read from the source tree (Wine reaches it through its Z: drive).
    target_compile_definitions(${t}_tests PRIVATE INCLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_libraries(${t}_tests PRIVATE incline_lab incline_headless incline_faces GTest::gtest GTest::gtest_main)
    add_test(NAME ${t}_tests COMMAND ${t}_tests)
    set_tests_properties(${t}_tests PROPERTIES RESOURCE_LOCK wine)
  endforeach()

  file(GLOB _win32_src CONFIGURE_DEPENDS tests/win32/*.cpp)
  add_executable(win32_tests ${_win32_src})
  target_include_directories(win32_tests PRIVATE tests)
  target_link_libraries(win32_tests PRIVATE incline_win32 GTest::gtest GTest::gtest_main oleacc ole32 oleaut32)
  add_test(NAME win32_tests COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/windows/on_xvfb.sh $<TARGET_FILE:win32_tests>)
  set_tests_properties(win32_tests PROPERTIES RESOURCE_LOCK wine SKIP_RETURN_CODE 77)

  # Asks a running lesson what the Wine tests check from the Windows side.
  add_executable(win32-probe tests/support/win32_probe.cpp)
  target_link_libraries(win32-probe PRIVATE user32 gdi32 version shell32)
  # A screen reader's questions, through MSAA: reads the lesson's tree as tests/a11y/expected.tsv
  # has it and presses its buttons.
  add_executable(win32-msaa-client tests/support/msaa_client.cpp)
  target_link_libraries(win32-msaa-client PRIVATE oleacc ole32 oleaut32 user32 shell32)

  add_test(NAME icon_file COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/windows/icon_file.sh ${_ico} ${CMAKE_BINARY_DIR}/icons)
  set_tests_properties(icon_file PROPERTIES SKIP_RETURN_CODE 77)

  # The files handed out (tools/build-windows.sh puts them there), under Wine with the X servers
  # of the Linux real-window tests, their pictures held against the native runner's.
  set(INCLINE_DIST_DIR ${CMAKE_SOURCE_DIR}/dist/windows CACHE PATH "Where the Windows files to test are")
  set(INCLINE_NATIVE_RUNNER ${CMAKE_SOURCE_DIR}/build/release/incline-lab-script
      CACHE FILEPATH "The native incline-lab-script, whose pictures the Windows program must match")
  file(GLOB _wine_tests CONFIGURE_DEPENDS tests/e2e/windows/test_*.sh)
  foreach(t ${_wine_tests})
    get_filename_component(n ${t} NAME_WE)
    add_test(NAME wine.${n} COMMAND bash ${t} ${INCLINE_DIST_DIR}/incline-lab.exe ${INCLINE_NATIVE_RUNNER}
                                    $<TARGET_FILE:incline-lab-script>)
    set_tests_properties(wine.${n} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RESOURCE_LOCK wine LABELS e2e)
  endforeach()
endif()
