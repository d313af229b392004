# `make package`: the Debian package tillview_<version>_amd64.deb, made by CPack from the install
# rules. Its dependencies are computed from the programs and the library by dpkg-shlibdeps; the
# fonts and the Wayland plugin that the panel needs at run time are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tillview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Tillview developers <tillview@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian strips (the programs keep no symbols, the library only its exported ones).
set(CPACK_STRIP_PROGRAM ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripLikeDebian.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mirror of a cash register on the screen")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The display's segment font and the faces of the panel's labels; Qt's Wayland plugin, without
# which a Wayland desktop runs the panel through XWayland (blurred on a scaled screen) or not at
# all. The X11 plugin comes with libqt6gui6, which dpkg-shlibdeps names; qt6-qpa-plugins holds
# neither. Qt's own texts (the standard buttons, the file dialog) in the user's language, beside
# Tillview's. libcrypto (libssl3) computes the journal's chain of hashes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dseg, fonts-liberation2 | fonts-liberation, qt6-wayland, qt6-translations-l10n, libssl3")
# CPack puts the summary first and indents these lines as Debian's control file wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Tillview shows a small electronic cash register on the PC: its keyboard,
its numeric display and the last twelve lines of its receipt. Keys clicked
on the screen go to the register on its serial port, and a finger points at
every key used. Article codes typed or scanned are rung up from the shop's
article file.

The package holds Tillview with its menu entry, ecrsim (the simulated
register on a serial line) and the register-interface library with its
header and pkg-config file.")
include(CPack)
