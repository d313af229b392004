# The rule of the layers: which folder may include which. Checks every #include line of the
# program (src/), its library (regilink/), the register model (sim/) and ecrsim (tools/) against
# the table below and fails naming each offending file and line. `make test` runs it:
#
#   cmake -DSOURCE_DIR=<the repository> -P cmake/check_includes.cmake
#
# -DPLANTED_FILE=<file> -DPLANTED_AS=<path in the repository> checks one more file as if it stood
# at that path, which is how the test of this check plants a wrong include.

cmake_minimum_required(VERSION 3.25)

# Which folders each folder may include besides its own. Dependencies point one way: the window
# on the core; the core on the mirror and the demonstration; those on the articles and the link;
# all of them on the ground (src/state), with the panel's plain data and the shared readers below
# everything. The window also takes the link's loader of the library, the panel data it shows, and
# for the device-error box the command line, the port list and the library's port settings.
# The panel is plain data and includes nothing: the finger's logic, which reads the mirror's
# state, lives with the mirror. The shop's journal sits beside the mirror, which feeds it through
# the interface in the ground; nothing of the engine includes the journal itself. The journal
# server (libpq) sits beside the journal, for the window and the command line.
set(may_include_gui core journal server link state panel cli ports regilink)
set(may_include_core mirror demo articles link state panel readers)
set(may_include_mirror articles link state panel readers)
set(may_include_journal state panel)
# The journal server stands beside the journal, which it forwards and reads through libpq.
set(may_include_server journal state panel readers)
set(may_include_demo articles link state panel readers)
set(may_include_articles link state panel readers)
set(may_include_link state panel readers regilink)
set(may_include_state panel regilink)
set(may_include_panel "")
set(may_include_readers "")
set(may_include_regilink sim)
set(may_include_sim "")
set(may_include_tools regilink sim journal)
# Beside the engine, for the program's start and its window: the command line, which hands the
# link a port for one run, finds the library and exports the journal, and the serial ports with
# the plain words of a port that would not open; both read the library's port settings.
set(may_include_cli state link ports journal server regilink)
set(may_include_ports regilink)
# Qt's headers (<Q...>) belong to the window alone.
set(qt_folder gui)

set(folders gui core mirror journal server demo articles link state panel readers cli ports
    regilink sim tools)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_includes: give -DSOURCE_DIR=<the repository>")
endif()

# The folder a path of the repository belongs to; empty for a path outside the four trees.
function(folder_of path out)
  set(folder "")
  if(path MATCHES "^src/([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
  elseif(path MATCHES "^(regilink|sim|tools)/")
    set(folder "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The folder an include names: "link/link.h" names link; a header beside the including file
# names its own folder; the library's headers, public ("regilink.h"), inner ones that ecrsim
# shares, or those of its port settings that the program shares, name regilink.
function(folder_included header source_dir own out)
  set(folder "")
  if(header MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST folders)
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
      if(header MATCHES "^Q" AND NOT own STREQUAL qt_folder)
        set(problem "only ${qt_folder} may include Qt's <${header}>")
      endif()
    else()
      folder_included("${header}" "${source_dir}" "${own}" target)
      if(target STREQUAL "")
        set(problem "cannot tell which folder \"${header}\" belongs to")
      elseif(NOT target STREQUAL own AND NOT target IN_LIST may_include_${own})
        set(problem "${own} may not include ${header}")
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
