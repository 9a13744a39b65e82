# What `cmake --install` puts where (GNU layout under CMAKE_INSTALL_PREFIX, below
# DESTDIR when it is set), and the Debian package made of the same tree.
#
#   bin/zorvane                    the program
#   share/zorvane/*.doc            the documentation it pages (found from bin/ as
#                                  ../share/zorvane, wherever the prefix is)
#   share/man/man1/zorvane.1       the manual page
#   share/doc/zorvane/README.md

install(TARGETS zorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
list(TRANSFORM ZORVANE_DOCUMENTS PREPEND ${PROJECT_SOURCE_DIR}/doc/ OUTPUT_VARIABLE ZORVANE_DOCUMENT_SOURCES)
install(FILES ${ZORVANE_DOCUMENT_SOURCES} DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvane)
install(FILES ${PROJECT_SOURCE_DIR}/doc/zorvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: `cpack` in a build folder makes zorvane_<version>_<arch>.deb
# (scripts/package.sh builds one for /usr). Its dependencies come from the shared
# libraries the binary links (dpkg-shlibdeps), so they follow the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VENDOR "The ZORVANE developers")
set(CPACK_PACKAGE_CONTACT "The ZORVANE developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analysis of single-stage small-signal amplifiers in the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "An interactive, menu-driven console program for FET, BJT, emitter-follower and valve
amplifier stages: it solves the bias point, the signed mid-frequency gain and the three
critical frequencies, sweeps the frequency response into a table on the screen, the
printer or a file, saves and loads data files, and draws gain and phase graphs in the
terminal as sixel or kitty images or in braille characters.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The print spooler's client library is opened when the user first prints, not
# linked, so dpkg-shlibdeps cannot see it; without it everything but printing works.
# The figures' font is found through fontconfig, which falls back to another
# font without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, fonts-dejavu-core")
include(CPack)
