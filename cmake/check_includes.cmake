# The rule of the layers: which folder may include which. Checks every #include line of the
# program (src/), its library (regilink/), the register model (sim/) and ecrsim (tools/) against
# the table below and fails naming each offending file and line. `make test` runs it:
#
#   cmake -DSOURCE_DIR=<the repository> -P cmake/check_includes.cmake
#
# -DPLANTED_FILE=<file> -DPLANTED_AS=<path in the repository> checks one more file as if it stood
# at that path, which is how the test of this check plants a wrong include.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_includes: give -DSOURCE_DIR=<the repository>")
endif()

# The folder a path of the repository belongs to; empty for a path outside the four trees. A room
# of a folder that the table knows (src/gui/panel/) is a folder of its own (gui/panel).
function(folder_of path out)
  set(folder "")
  if(path MATCHES "^src/([^/]+/[^/]+)/" AND CMAKE_MATCH_1 IN_LIST folders)
    set(folder "${CMAKE_MATCH_1}")
  elseif(path MATCHES "^src/([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
  elseif(path MATCHES "^(regilink|sim|tools)/")
    set(folder "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The folder an include names: "link/link.h" names link, "gui/panel/video_window.h" the room
# gui/panel; a header beside the including file names its own folder; the library's headers,
# public ("regilink.h"), inner ones that ecrsim shares, or those of its port settings that the
# program shares, name regilink.
function(folder_included header source_dir own out)
  set(folder "")
  if(header MATCHES "^([^/]+/[^/]+)/" AND CMAKE_MATCH_1 IN_LIST folders)
    set(folder "${CMAKE_MATCH_1}")
  elseif(header MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST folders)
    set(folder "${CMAKE_MATCH_1}")
  elseif(NOT header MATCHES "/" AND EXISTS "${source_dir}/${header}")
    set(folder "${own}")
  elseif(NOT header MATCHES "/" AND (EXISTS "${SOURCE_DIR}/regilink/include/${header}" OR
                                     EXISTS "${SOURCE_DIR}/regilink/src/${header}" OR
                                     EXISTS "${SOURCE_DIR}/regilink/settings/${header}"))
    set(folder regilink)
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Appends to `offences` (in the caller) one line for each include of `file` that breaks the rule;
# `path` is where the file stands in the repository.
function(check_file file path)
  folder_of("${path}" own)
  if(own STREQUAL "")
    return()
  endif()
  get_filename_component(relative_dir "${path}" DIRECTORY)
  set(source_dir "${SOURCE_DIR}/${relative_dir}")
  file(READ "${file}" content)
  file(STRINGS "${file}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(found "")
  foreach(line IN LISTS include_lines)
    string(REGEX MATCH "include[ \t]*([<\"])([^>\"]*)" ignored "${line}")
    set(delimiter "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    set(problem "")
    if(delimiter STREQUAL "<")
      if(header MATCHES "^Q" AND NOT own MATCHES "^${qt_folder}(/|$)")
        set(problem "only ${qt_folder} may include Qt's <${header}>")
      endif()
    else()
      folder_included("${header}" "${source_dir}" "${own}" target)
      if(target STREQUAL "")
        set(problem "cannot tell which folder \"${header}\" belongs to")
      elseif(NOT target STREQUAL own AND NOT target IN_LIST may_include_${own})
        set(problem "${own} may not include ${header}")
      elseif(NOT target STREQUAL own AND header IN_LIST own_folder_headers)
        set(problem "only ${target} may include ${header}, the writer of a part of its own")
      endif()
    endif()
    if(NOT problem STREQUAL "")
      # The line's number: the line feeds before its first occurrence, plus one.
      string(FIND "${content}" "${line}" offset)
      string(SUBSTRING "${content}" 0 ${offset} before)
      string(REGEX MATCHALL "\n" line_feeds "${before}")
      list(LENGTH line_feeds number)
      math(EXPR number "${number} + 1")
      list(APPEND found "${path}:${number}: ${problem}")
    endif()
  endforeach()
  set(offences ${offences} ${found} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp"
  "${SOURCE_DIR}/regilink/*.h" "${SOURCE_DIR}/regilink/*.cpp" "${SOURCE_DIR}/regilink/*.c"
  "${SOURCE_DIR}/sim/*.h" "${SOURCE_DIR}/sim/*.cpp"
  "${SOURCE_DIR}/tools/*.h" "${SOURCE_DIR}/tools/*.cpp")
set(offences "")
foreach(path IN LISTS sources)
  check_file("${SOURCE_DIR}/${path}" "${path}")
endforeach()
if(PLANTED_FILE)
  check_file("${PLANTED_FILE}" "${PLANTED_AS}")
endif()

list(LENGTH sources checked)
if(offences)
  list(JOIN offences "\n" report)
  message(FATAL_ERROR "includes that break the layers:\n${report}")
endif()
message(STATUS "includes follow the layers in ${checked} files")
