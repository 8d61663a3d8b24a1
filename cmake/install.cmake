# Installing like any Debian program: the three programs, their manual pages and the demo deck
# as an example, in the usual places; and a Debian package of the same (cpack -G DEB).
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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "English flash-card drill for Japanese learners")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A full-screen flash-card drill for learning English vocabulary in today's terminals.\n"
       "Decks are Shift-JIS text files, one card a line, with their learning history; the\n"
       "programs drill them, reorder them, play two timed five-choice games with a high-score\n"
       "table and write printable listings. vantro is the desktop edition, vantro-palm the\n"
       "palmtop edition with keypad layouts; vantro-deck converts decks to and from UTF-8\n"
       "TSV and CSV, checks them and shows their learning history.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "vantro developers <vantro@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps names the libraries the programs link: the C and C++ runtimes and ALSA.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The package installs where the build was configured to (scripts/test.sh uses /usr).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
