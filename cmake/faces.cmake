# SPDX-License-Identifier: GPL-3.0-or-later
# The faces the program draws with: for every family and style the pictures and declarations
# ask for, the file that fontconfig finds on Debian (packages fonts-liberation2 and
# fonts-dejavu-core), and the other names the declarations use that fontconfig resolves to them
# there (fc-match "Arial", "MS Sans Serif", "Arial Unicode MS"). Windows and the web page carry
# these files; on Linux the program opens them where they are installed.
set(INCLINE_FONT_ROOT /usr/share/fonts/truetype CACHE PATH "Where the TrueType faces are found")
# family|bold|italic|folders under INCLINE_FONT_ROOT, first choice first|file. Debian 12 puts
# Liberation 2 in liberation2/, Debian 13 in liberation/ (fonts-liberation2 is a transitional
# package there).
set(INCLINE_FACES
  "Liberation Sans|0|0|liberation2 liberation|LiberationSans-Regular.ttf"
  "Liberation Sans|1|0|liberation2 liberation|LiberationSans-Bold.ttf"
  "Liberation Sans|0|1|liberation2 liberation|LiberationSans-Italic.ttf"
  "Liberation Serif|0|0|liberation2 liberation|LiberationSerif-Regular.ttf"
  "Liberation Serif|0|1|liberation2 liberation|LiberationSerif-Italic.ttf"
  "DejaVu Sans|0|0|dejavu|DejaVuSans.ttf"
  "DejaVu Sans|1|0|dejavu|DejaVuSans-Bold.ttf")
# alias|family
set(INCLINE_FACE_ALIASES
  "Arial|Liberation Sans"
  "MS Sans Serif|DejaVu Sans"
  "Arial Unicode MS|DejaVu Sans")

# Splits an entry of INCLINE_FACES into FACE_FAMILY, FACE_BOLD and FACE_ITALIC (true or false),
# FACE_STYLE (regular, bold, italic or bolditalic), FACE_PATHS (every place it may be, in order)
# and FACE_PATH (the first of them that this machine has, else the first).
macro(incline_face_fields face)
  string(REPLACE "|" ";" _fields "${face}")
  list(GET _fields 0 FACE_FAMILY)
  list(GET _fields 1 _bold)
  list(GET _fields 2 _italic)
  list(GET _fields 3 _dirs)
  list(GET _fields 4 _file)
  string(REPLACE " " ";" _dirs "${_dirs}")
  set(FACE_PATHS "")
  set(FACE_PATH "")
  foreach(_dir ${_dirs})
    list(APPEND FACE_PATHS ${INCLINE_FONT_ROOT}/${_dir}/${_file})
    if(FACE_PATH STREQUAL "" AND EXISTS ${INCLINE_FONT_ROOT}/${_dir}/${_file})
      set(FACE_PATH ${INCLINE_FONT_ROOT}/${_dir}/${_file})
    endif()
  endforeach()
  if(FACE_PATH STREQUAL "")
    list(GET FACE_PATHS 0 FACE_PATH)
  endif()
  set(FACE_BOLD false)
  set(FACE_ITALIC false)
  set(FACE_STYLE "")
  if(_bold)
    set(FACE_BOLD true)
    set(FACE_STYLE bold)
  endif()
  if(_italic)
    set(FACE_ITALIC true)
    string(APPEND FACE_STYLE italic)
  endif()
  if(FACE_STYLE STREQUAL "")
    set(FACE_STYLE regular)
  endif()
endmacro()

# The aliases as C++, for a generated header: struct FaceAlias and the array kFaceAliases.
function(incline_face_alias_table out)
  set(text "struct FaceAlias {\n  const char* alias;\n  const char* family;\n};\n\n")
  string(APPEND text "inline constexpr FaceAlias kFaceAliases[] = {\n")
  foreach(a ${INCLINE_FACE_ALIASES})
    string(REPLACE "|" ";" f "${a}")
    list(GET f 0 alias)
    list(GET f 1 family)
    string(APPEND text "    {\"${alias}\", \"${family}\"},\n")
  endforeach()
  string(APPEND text "};\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
