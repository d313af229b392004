# Run by CPack on the package's files before it packs them: strips the programs and the library as
# Debian's dh_strip does, with the compiler's .comment and .note sections, which nothing reads.
file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS candidates)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")  # "\x7fELF"
    continue()
  endif()
  set(options --remove-section=.comment --remove-section=.note)
  if(file MATCHES "\\.so(\\.[0-9]+)*$")
    list(APPEND options --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_STRIP_PROGRAM}" ${options} "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
