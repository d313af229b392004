# The fuzz build: the engine under clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, and nothing else (no window, no benchmarks, no Qt).
# Configure with CC=clang CXX=clang++ (`make fuzz` does).
if(NOT TILLVIEW_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TILLVIEW_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()

set(TILLVIEW_BUILD_GUI OFF)
set(TILLVIEW_BUILD_BENCHMARKS OFF)

# The engine is instrumented for the fuzzer's coverage; the targets link libFuzzer's main. The
# library's own checks catch an index past the end of a std::array or std::string, which
# AddressSanitizer cannot see inside one record.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
add_link_options(-fsanitize=address,undefined)
