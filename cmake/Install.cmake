# Where an installed Tillview puts its parts, for `cmake --install` to any prefix and for the
# Debian package (prefix /usr). The register-interface library lives in a private folder that the
# program's run path names relative to the program itself, so the installed tree can be moved.

# Debian's multiarch layout under any prefix: /usr/local/lib/x86_64-linux-gnu is searched by the
# loader and by pkg-config as /usr/lib/x86_64-linux-gnu is.
# A build folder configured before may hold GNUInstallDirs' own defaults ("lib", and "" for
# share/doc/<project>), which another package's CMake files put there; those give way.
if(CMAKE_LIBRARY_ARCHITECTURE AND (NOT CMAKE_INSTALL_LIBDIR OR CMAKE_INSTALL_LIBDIR STREQUAL "lib"))
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "object code libraries"
      FORCE)
endif()
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "share/doc/tillview" CACHE PATH "documentation" FORCE)
endif()
include(GNUInstallDirs)

set(TILLVIEW_PRIVATE_LIBDIR "${CMAKE_INSTALL_LIBDIR}/tillview")
file(RELATIVE_PATH TILLVIEW_LIBDIR_FROM_BINDIR "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${TILLVIEW_PRIVATE_LIBDIR}")
set(TILLVIEW_INSTALL_RPATH "$ORIGIN/${TILLVIEW_LIBDIR_FROM_BINDIR}")

# The name of the menu entry, the icon and the metainfo; desktops match the windows to it.
set(TILLVIEW_APP_ID org.tillview.Tillview)

# The release these files describe (the manual pages, the metainfo, the Debian changelog).
set(TILLVIEW_RELEASE_DATE "2026-12-13")

# Installs the programs and the library; called once every target exists.
function(tillview_install_programs)
  install(TARGETS ecrsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET tillview)
    set_target_properties(tillview PROPERTIES INSTALL_RPATH "${TILLVIEW_INSTALL_RPATH}")
    install(TARGETS tillview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  # A shared library is data for the loader, not a program: not executable.
  install(TARGETS regilink
          LIBRARY DESTINATION ${TILLVIEW_PRIVATE_LIBDIR}
                  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  install(FILES ${PROJECT_SOURCE_DIR}/regilink/include/regilink.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/regilink)

  # The pkg-config file names the prefix the tree is installed to (--prefix, or /usr in the
  # package), so it is written at install time, straight to where it belongs: two installs at
  # once (a test and the package) must not share a file.
  get_target_property(REGILINK_VERSION regilink VERSION)
  set(TILLVIEW_PC_PREFIX "@TILLVIEW_INSTALLED_PREFIX@")
  configure_file(${PROJECT_SOURCE_DIR}/regilink/regilink.pc.in
                 ${PROJECT_BINARY_DIR}/regilink/regilink.pc.in @ONLY)
  install(CODE "
    set(TILLVIEW_INSTALLED_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(pc_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/regilink.pc\")
    message(STATUS \"Installing: \${pc_file}\")
    configure_file(\"${PROJECT_BINARY_DIR}/regilink/regilink.pc.in\" \"\${pc_file}\" @ONLY)")
  install(FILES ${PROJECT_SOURCE_DIR}/regilink/examples/send_and_receive.c
                ${PROJECT_SOURCE_DIR}/regilink/examples/errors_and_hangups.c
                ${PROJECT_SOURCE_DIR}/regilink/examples/sleep_until_it_sends.c
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endfunction()
