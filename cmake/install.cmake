# Installing like any Debian program: the three programs, their manual pages and the demo deck
# as an example, in the usual places (debian/ packages the same install).
include(GNUInstallDirs)

set(VANTRO_DEMO_DIR ${CMAKE_INSTALL_FULL_DATADIR}/doc/vantro/examples)

install(TARGETS vantro vantro-palm vantro-deck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages carry the version and the demo deck's place, and go in compressed.
find_program(GZIP gzip REQUIRED)
set(man_pages)
foreach(page vantro.1 vantro-palm.1 vantro-deck.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
    COMMAND ${GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/man/${page} > ${PROJECT_BINARY_DIR}/man/${page}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page}
    VERBATIM)
  list(APPEND man_pages ${PROJECT_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/data/demo/VANTRO.HST ${PROJECT_SOURCE_DIR}/data/demo/VANTRO.LST
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantro/examples)
