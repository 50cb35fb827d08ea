# SPDX-License-Identifier: GPL-3.0-or-later
# The lesson as one web page, built with Emscripten (tools/build-web.sh runs this through
# emcmake): the program on the web back end, its faces embedded, everything in one HTML file
# that works from file:// as from a server.

# Debian's python3, which has fontTools.
find_program(FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
# The faces the program draws with, cut to the characters it can show, carried in the page.
include(${CMAKE_SOURCE_DIR}/cmake/faces.cmake)
incline_face_files(WEB_FONT_FILES)
set(WEB_FACES)
foreach(f ${WEB_FONT_FILES})
  get_filename_component(name ${f} NAME)
  list(APPEND WEB_FACES ${CMAKE_BINARY_DIR}/generated/faces/${name})
endforeach()
# The characters kept are those of every source file, so a new text brings its own.
file(GLOB_RECURSE PROGRAM_TEXTS CONFIGURE_DEPENDS src/*.cpp src/*.h)
add_custom_command(OUTPUT ${WEB_FACES}
  COMMAND ${FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/cut_faces.py ${CMAKE_SOURCE_DIR}/src
          ${CMAKE_BINARY_DIR}/generated/faces ${WEB_FONT_FILES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/cut_faces.py ${WEB_FONT_FILES} ${PROGRAM_TEXTS}
  COMMENT "Cutting the faces to the program's characters")
incline_faces_table(CARRY ${WEB_FACES})
# The cut faces are made before the assembler takes them in (cmake/faces.cmake).
target_sources(incline_faces PRIVATE ${WEB_FACES})

layer_sources(WEB_SOURCES src/platform/web/*.cpp)
add_library(incline_web STATIC ${WEB_SOURCES})
target_include_directories(incline_web PUBLIC src)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)

# Every function that can be on the stack when the program waits for input or sleeps: from main
# through the message loop, the form's input handling, a button's click and its std::function,
# the step handlers and their pause, to the back end's wait and sleep. Drawing, the pictures and
# the libraries never wait, so they run uninstrumented: this halves the code Asyncify adds and
# the time it costs (perf/web_page.sh). A new way into a wait must be added here; the browser
# tests cover every way there is now. Some of these are inlined in this build (the linker says
# which patterns match nothing); they stay listed for the build where they are not.
set(ASYNCIFY_ONLY
  "main" "startProgram*" "runProgram*"
  "ui::TApplication::*" "ui::TForm::*" "ui::TControl::*" "ui::TWinControl::*" "ui::Pressable*"
  "ui::TButton::*" "ui::TSpeedButton::*"
  "std::__2::function*" "std::__2::__function::*" "ui::declaration_detail::*"
  "void ui::declaration_detail::*"
  "TmainForm::*" "(anonymous namespace)::pacedPause*"
  "platform::Backend::*" "platform::WebBackend::*")
set(ASYNCIFY_ONLY_FILE ${CMAKE_BINARY_DIR}/asyncify-only.txt)
list(JOIN ASYNCIFY_ONLY "\n" asyncify_lines)
file(CONFIGURE OUTPUT ${ASYNCIFY_ONLY_FILE} CONTENT "${asyncify_lines}\n" @ONLY)

add_executable(incline-lab src/app/main_web.cpp src/app/web/page_questions.cpp)
target_link_libraries(incline-lab PRIVATE incline_lab incline_faces incline_web ${CAIRO_STATIC_LIBRARIES})
target_link_directories(incline-lab PRIVATE ${CAIRO_STATIC_LIBRARY_DIRS})
set_target_properties(incline-lab PROPERTIES SUFFIX .html
  LINK_DEPENDS "${WEB_DIR}/page.html;${WEB_DIR}/web_page.js;${ASYNCIFY_ONLY_FILE};${CMAKE_SOURCE_DIR}/tools/split_page_data.py")
target_link_options(incline-lab PRIVATE
  --shell-file ${WEB_DIR}/page.html --pre-js ${WEB_DIR}/web_page.js
  -sSINGLE_FILE=1 -sMINIFY_HTML=0 -sENVIRONMENT=web
  # No file system: the page opens no files, and its script is half as long to read.
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # The paced steps sleep and pump messages inside their handlers: Asyncify unwinds the stack
  # into the browser's event loop and back, through the functions listed below only.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144 -sASYNCIFY_ONLY=@${ASYNCIFY_ONLY_FILE})
# The module in pieces WebKit reads quickly (tools/split_page_data.py says why).
add_custom_command(TARGET incline-lab POST_BUILD
  COMMAND ${FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/split_page_data.py $<TARGET_FILE:incline-lab>
  VERBATIM)
# Extra link options for measuring variants of the page (perf/web_page.sh).
set(INCLINE_WEB_LINK_OPTIONS "" CACHE STRING "More emcc link options for the page")
if(INCLINE_WEB_LINK_OPTIONS)
  separate_arguments(extra UNIX_COMMAND "${INCLINE_WEB_LINK_OPTIONS}")
  target_link_options(incline-lab PRIVATE ${extra})
endif()
