# What a Debian package carries besides the programs, installed by
# `cmake --install` too: the manual pages, the bash completion of kestrix,
# and the copyright and changelog under share/doc/kestrix. Pages and
# changelog are compressed as Debian keeps them: gzip -9, without a name or
# time stamp, so the same sources give the same bytes.
set(KESTRIX_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(KESTRIX_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
find_program(KESTRIX_GZIP gzip REQUIRED)

set(KESTRIX_MAN_PAGES)
foreach(program kestrix KestrixFPD Kestrix2010Z3)
  configure_file(${KESTRIX_PACKAGING_DIR}/man/${program}.1.in ${KESTRIX_GENERATED_DIR}/${program}.1 @ONLY)
  list(APPEND KESTRIX_MAN_PAGES ${KESTRIX_GENERATED_DIR}/${program}.1.gz)
endforeach()
configure_file(${KESTRIX_PACKAGING_DIR}/changelog.in ${KESTRIX_GENERATED_DIR}/changelog @ONLY)
set(KESTRIX_CHANGELOG ${KESTRIX_GENERATED_DIR}/changelog.gz)

foreach(compressed ${KESTRIX_MAN_PAGES} ${KESTRIX_CHANGELOG})
  string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${KESTRIX_GZIP} -9 -n -k -f ${plain}
                     DEPENDS ${plain}
                     VERBATIM)
endforeach()
add_custom_target(kestrix_package_files ALL DEPENDS ${KESTRIX_MAN_PAGES} ${KESTRIX_CHANGELOG})

install(FILES ${KESTRIX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KESTRIX_PACKAGING_DIR}/bash-completion/kestrix
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${KESTRIX_PACKAGING_DIR}/copyright ${KESTRIX_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrix)
