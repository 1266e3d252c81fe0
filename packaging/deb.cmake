# The Debian package velmorin-tel_VERSION_ARCH.deb: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmorin-tel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmorin Tel developers")
set(CPACK_PACKAGE_CONTACT "Velmorin Tel developers <velmorin-tel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "city telephone directory lookup")
# Debian packages live under /usr, whatever prefix the build folder was configured with.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_VELMORIN_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/strip_comments.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The summary above is the synopsis line; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmorin Tel finds entries in a city telephone directory: type a telephone
number, a surname, an address, or pieces of them, and every entry that holds
all of the typed words is listed as soon as it is found.

The package holds the search window, the console tools velmorin-find and
velmorin-pack, and a made-up demo directory, which the window offers when it
finds no directory file. The real directory file is the administrator's, named
by File= in [Directory] of /etc/xdg/velmorin-tel/velmorin-tel.conf.")
if(TARGET velmorin-tel)
  # Qt finds its display plugins at run time, so shlibdeps cannot see them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
  # Without the first the window still runs in a Wayland session, through XWayland; without the
  # toolkit's translations (13 MB) only the result list's menu (Undo, Copy, Select All) is in
  # English instead of Russian.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
endif()

include(CPack)
