# Project-wide compiler settings: warnings everywhere, fatal when asked (CI and `make test`).
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Wformat=2
                    -Wimplicit-fallthrough $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(TILLVIEW_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
if(TILLVIEW_SANITIZE)
  # The library's own checks catch an index past the end of a std::array or std::string, which
  # AddressSanitizer cannot see inside one record.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

# Engine libraries share one include root: #include "link/send_keys.h".
function(tillview_engine_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
