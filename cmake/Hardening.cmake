# The hardening that Debian builds its packages with (dpkg-buildflags): stack protection, checked
# string and memory functions, read-only relocations bound at start. The checked functions need
# an optimising build and keep out of the sanitizers' way.
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection)
if(NOT TILLVIEW_SANITIZE AND NOT TILLVIEW_FUZZ)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
