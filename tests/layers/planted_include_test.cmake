# The check of the layers catches what breaks them: each case plants a file at a path of the
# repository and runs the check with it. A wrong include must fail the check with the planted
# file's path, line and reason; an include the table allows must pass.
#   cmake -DSOURCE_DIR=<the repository> -DWORK_DIR=<a scratch folder> -P planted_include_test.cmake

set(check "${SOURCE_DIR}/cmake/check_includes.cmake")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")

# plant(<path in the repository> <content> <expected: "passes" or a regular expression>)
function(plant path content expected)
  string(MAKE_C_IDENTIFIER "${path}" name)
  set(file "${WORK_DIR}/${name}")
  file(WRITE "${file}" "${content}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SOURCE_DIR} -DPLANTED_FILE=${file}
            -DPLANTED_AS=${path} -P "${check}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "passes")
    if(NOT result EQUAL 0)
      set(failures ${failures} "${path}: an allowed include failed the check:\n${output}"
          PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures ${failures} "${path}: a wrong include passed the check" PARENT_SCOPE)
  elseif(NOT output MATCHES "${expected}")
    set(failures ${failures} "${path}: the check did not say \"${expected}\":\n${output}"
        PARENT_SCOPE)
  endif()
endfunction()

plant(src/panel/planted.h "#pragma once\n\n#include \"core/main_loop.h\"\n"
      "src/panel/planted\\.h:3: panel may not include core/main_loop\\.h")
plant(src/state/planted.cpp "#include <string>\n#include \"state/host.h\"\n#include \"link/link.h\"\n"
      "src/state/planted\\.cpp:3: state may not include link/link\\.h")
plant(src/link/planted.cpp "#include \"mirror/mirror.h\"\n"
      "src/link/planted\\.cpp:1: link may not include mirror/mirror\\.h")
plant(src/mirror/planted.cpp "// a comment\n#include <QWidget>\n"
      "src/mirror/planted\\.cpp:2: only gui may include Qt's <QWidget>")
plant(src/articles/planted.cpp "#include \"nowhere.h\"\n"
      "src/articles/planted\\.cpp:1: cannot tell which folder \"nowhere\\.h\" belongs to")
plant(sim/src/planted.cpp "#include \"regilink.h\"\n"
      "sim/src/planted\\.cpp:1: sim may not include regilink\\.h")
plant(src/ports/planted.cpp "#include \"ports/serial_ports.h\"\n#include \"core/engine.h\"\n"
      "src/ports/planted\\.cpp:2: ports may not include core/engine\\.h")
plant(src/core/planted.cpp "#include \"mirror/mirror.h\"\n#include \"mirror/receipt_writer.h\"\n"
      "src/core/planted\\.cpp:2: only mirror may include mirror/receipt_writer\\.h")
# The core may include the mirror, but not the number entry's writer; the message wraps there.
plant(src/core/planted.cpp
      "#include \"core/engine.h\"\n#include \"mirror/number_entry_writer.h\"\n"
      "src/core/planted\\.cpp:2: only mirror may include[ \n]+mirror/number_entry_writer\\.h")
plant(src/mirror/planted.cpp
      "#include \"mirror/number_entry_writer.h\"\n#include \"mirror/receipt_writer.h\"\n" passes)
plant(src/mirror/planted.cpp
      "#include \"articles/articles.h\"\n#include \"mirror/mirror.h\"\n#include \"state/host.h\"\n"
      passes)
plant(src/gui/app/planted.cpp "#include <QWidget>\n#include \"core/main_loop.h\"\n" passes)
# The rooms of the window include only the rooms below them; the panel room reaches the panel's
# plain data (src/panel), whose folder has the same name, and a header beside it is its own.
plant(src/gui/desktop/planted.cpp "#include <QWidget>\n#include \"gui/panel/video_window.h\"\n"
      "src/gui/desktop/planted\\.cpp:2: gui/desktop may not include[ \n]+gui/panel/video_window\\.h")
plant(src/gui/panel/planted.cpp "#include \"gui/shop/shop_check_bar.h\"\n"
      "src/gui/panel/planted\\.cpp:1: gui/panel may not include[ \n]+gui/shop/shop_check_bar\\.h")
plant(src/gui/panel/planted.cpp
      "#include \"panel/panel.h\"\n#include \"gui/desktop/fonts.h\"\n#include \"video_window.h\"\n"
      passes)
plant(src/gui/shop/planted.cpp "#include \"gui/video_window.h\"\n"
      "src/gui/shop/planted\\.cpp:1: cannot tell which folder[ \n]+\"gui/video_window\\.h\"[ \n]+belongs to")

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
message(STATUS "every planted wrong include was caught, and the allowed ones passed")
