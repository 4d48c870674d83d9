# Installing the programs with their desktop entries, icon, AppStream
# metainfo, manual pages and shell completion, and packaging them for Debian
# (cpack -G DEB).
include(GNUInstallDirs)

set(KESTRIX_DESKTOP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/apps/desktop)
set(KESTRIX_APP_IDS io.github.kestrix.KestrixFPD io.github.kestrix.Kestrix2010Z3)

install(TARGETS KestrixFPD Kestrix2010Z3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kestrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(id ${KESTRIX_APP_IDS})
  install(FILES ${KESTRIX_DESKTOP_DIR}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${KESTRIX_DESKTOP_DIR}/${id}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${id}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()
install(FILES ${KESTRIX_DESKTOP_DIR}/io.github.kestrix.Kestrix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
include(${CMAKE_CURRENT_LIST_DIR}/PackageFiles.cmake)

set(CPACK_PACKAGE_NAME kestrix)
set(CPACK_PACKAGE_VENDOR "The Kestrix developers")
set(CPACK_PACKAGE_CONTACT "The Kestrix developers <kestrix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editors for a flight simulator's aircraft data files")
# The extended description, lines already as short as Debian wants them.
# Read here, not named as CPACK_PACKAGE_DESCRIPTION_FILE: CPack would write
# each apostrophe of such a file as "&apos;".
file(READ ${KESTRIX_PACKAGING_DIR}/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KESTRIX_PACKAGING_DIR}/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Editors of a game's data files, not a game.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The Qt runtime libraries, found from what the programs link (needs
# dpkg-dev), and the platform plugins, which no program links but every
# window needs to open on a display.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
include(CPack)

# Installs into a fresh prefix and validates what a desktop, man and bash
# read there, then builds the .deb and runs lintian on it.
if(NOT KESTRIX_FUZZ)
  add_test(NAME install_and_package
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install_check.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
                   ${CMAKE_BINARY_DIR} $<TARGET_FILE:make_demo_fleet> ${KESTRIX_APP_IDS})
  # A tool that is missing skips its part, and the test says so (77).
  set_tests_properties(install_and_package PROPERTIES SKIP_RETURN_CODE 77 COST 16)
endif()
