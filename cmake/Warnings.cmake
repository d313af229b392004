# Project-wide compiler settings: warnings everywhere, fatal when asked (CI and `make test`).
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Wformat=2
                    -Wimplicit-fallthrough $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(TILLVIEW_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
# GCC 12 at -O3 (a Release build) takes std::string's own copies for overlapping ones inside
# operator+ and warns of them in every file that joins strings (-Wrestrict), a false alarm of that
# release that stopped a Release build with warnings as errors. Later releases are left to warn.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()
if(TILLVIEW_SANITIZE)
  # The library's own checks catch an index past the end of a std::array or std::string, which
  # AddressSanitizer cannot see inside one record.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# The library of a folder of src/, tillview_<folder>. The libraries share one include root
# (#include "link/link.h"), and each links the libraries of the folders that the layers' table
# lets it include, so that the table is the one place the dependencies are written.
function(tillview_engine_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  string(REGEX REPLACE "^tillview_" "" folder "${name}")
  tillview_link_layers(${name} ${folder})
endfunction()

# Links `target` with the libraries of the folders that `folder` may include.
function(tillview_link_layers target folder)
  foreach(below IN LISTS may_include_${folder})
    # A room of the window, gui/panel, has the library tillview_gui_panel.
    string(REPLACE "/" "_" library "tillview_${below}")
    if(below STREQUAL "regilink")
      target_link_libraries(${target} PUBLIC regilink_headers)
    elseif(EXISTS "${PROJECT_SOURCE_DIR}/src/${below}")
      target_link_libraries(${target} PUBLIC ${library})
    endif()
  endforeach()
endfunction()
