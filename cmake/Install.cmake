# Installing the programs with their desktop entries, icon and AppStream
# metainfo, and packaging them for Debian (cpack -G DEB).
include(GNUInstallDirs)

# The programs report the version the package carries.
foreach(program KestrixFPD Kestrix2010Z3)
  target_compile_definitions(${program} PRIVATE KESTRIX_VERSION="${PROJECT_VERSION}")
endforeach()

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

set(CPACK_PACKAGE_NAME kestrix)
set(CPACK_PACKAGE_VENDOR "The Kestrix developers")
set(CPACK_PACKAGE_CONTACT "The Kestrix developers <kestrix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editors for a flight simulator's aircraft data files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The Qt runtime libraries, found from what the programs link (needs
# dpkg-dev), and the platform plugins, which no program links but every
# window needs to open on a display.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
include(CPack)

# Installs into a fresh prefix and validates what a desktop reads there.
if(NOT KESTRIX_FUZZ)
  add_test(NAME install_desktop_files
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install_check.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${KESTRIX_APP_IDS})
endif()
