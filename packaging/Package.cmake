# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh) makes
# telvane_<version>_<arch>.deb from what Install.cmake installs, below /usr. Its library
# dependencies are read from the programs by dpkg-shlibdeps; the data folder is made by the
# maintainer scripts in debian/, not shipped, so dpkg never owns the operator's settings.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(TELVANE_PACKAGE_MAINTAINER "Telvane maintainers <maintainers@telvane.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

# A native package's history, compressed as Debian wants it.
set(telvane_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${telvane_changelog}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${telvane_changelog}
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
                   COMMENT "Compressing the package changelog")
add_custom_target(telvane_changelog ALL DEPENDS ${telvane_changelog})
install(FILES ${telvane_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/telvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telvane)
set(CPACK_PACKAGE_VENDOR "The Telvane developers")
set(CPACK_PACKAGE_CONTACT "${TELVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test utility for the judges' terminals of diving competitions")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Telvane tests the judges' scoring terminals (MTE units) used at diving
competitions through one serial port: it finds the units and gives each a
judge number, sends them a dive to score, collects the judges' awards and
writes them back to the unit displays, and measures how reliably each unit
answers. Everything sent and received is shown in a running trace.
.
telvane-sim plays a line of simulated units on a pseudo-terminal, for trying
the program without hardware.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads plugins at run time, where dpkg-shlibdeps cannot see them: the platform plugins
# (xcb, wayland), without which the window cannot open, and the SVG image and icon plugins
# that draw the toolbar's images.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
# The Chinese window needs a font with its glyphs; Liberation Sans, narrower than the usual
# DejaVu Sans, is the window's stand-in for Segoe UI, so translated captions have their room.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Everything but the data folder (component DataFolder), which the maintainer scripts own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
# cpack packs what is built: scripts/package.sh builds only what the package holds, and the
# package test runs after the whole build. (Ninja never builds for cpack; with Makefiles it
# would first build every test, unless the install step is kept apart from "all".)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
