# The README's layout names every folder of the layers' table, and no folder of src/ the table
# does not know, so that the two cannot drift apart. `make test` runs it:
#
#   cmake -DSOURCE_DIR=<the repository> -P cmake/check_readme_layout.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_readme_layout: give -DSOURCE_DIR=<the repository>")
endif()
set(readme "${SOURCE_DIR}/README.md")
if(README)
  set(readme "${README}")
endif()

file(READ "${readme}" text)
string(FIND "${text}" "\n### Layout\n" start)
if(start LESS 0)
  message(FATAL_ERROR "${readme} has no \"### Layout\" section")
endif()
string(SUBSTRING "${text}" ${start} -1 layout)
string(SUBSTRING "${layout}" 1 -1 rest)
string(FIND "${rest}" "\n#" end)
if(end GREATER 0)
  string(SUBSTRING "${rest}" 0 ${end} layout)
endif()

# The folders the layout names at the start of its lines: "    src/link/ ...", "    sim/ ..." or a
# room of the window, "    src/gui/panel/ ...".
string(REGEX MATCHALL "\n    (src/)?[a-z]+(/[a-z]+)?/" named "${layout}")
set(named_folders "")
set(named_src_folders "")
foreach(entry IN LISTS named)
  string(REGEX REPLACE "^\n    (src/)?([a-z/]+)/$" "\\2" folder "${entry}")
  list(APPEND named_folders ${folder})
  if(entry MATCHES "src/")
    list(APPEND named_src_folders ${folder})
  endif()
endforeach()

set(problems "")
foreach(folder IN LISTS folders)
  if(NOT folder IN_LIST named_folders)
    list(APPEND problems "the layout does not name ${folder}/, which the layers' table holds")
  endif()
endforeach()
# A folder whose rooms the table holds (src/gui/, the parent of gui/panel) may be named too.
set(parents_of_rooms "")
foreach(folder IN LISTS folders)
  if(folder MATCHES "^([^/]+)/")
    list(APPEND parents_of_rooms "${CMAKE_MATCH_1}")
  endif()
endforeach()
foreach(folder IN LISTS named_src_folders)
  if(NOT folder IN_LIST folders AND NOT folder IN_LIST parents_of_rooms)
    list(APPEND problems "the layout names src/${folder}/, which the layers' table does not hold")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n" report)
  message(FATAL_ERROR "${readme}:\n${report}")
endif()
message(STATUS "the README's layout names the table's folders")
