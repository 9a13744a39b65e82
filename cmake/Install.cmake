# What `cmake --install` puts where (GNU layout under CMAKE_INSTALL_PREFIX, below
# DESTDIR when it is set), and the Debian package made of the same tree.
#
#   bin/zorvane                    the program
#   share/zorvane/*.doc            the documentation it pages (found from bin/ as
#                                  ../share/zorvane, wherever the prefix is)
#   share/man/man1/zorvane.1.gz    the manual page
#   share/doc/zorvane/README.md
#   share/doc/zorvane/copyright    the licence, in Debian's machine-readable form
#   share/doc/zorvane/changelog.gz

# The package's Maintainer, also named in its changelog and copyright files.
set(ZORVANE_MAINTAINER "The ZORVANE developers <zorvane@example.org>" CACHE STRING
    "The Debian package's maintainer: a name and an e-mail address in angle brackets")

# The copyright file carries the licence text of LICENSE below its copyright
# line, each line indented by one space and an empty line as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ZORVANE_LICENSE_LINES)
set(ZORVANE_LICENSE_TEXT "")
set(ZORVANE_LICENSE_BODY FALSE)
foreach(line IN LISTS ZORVANE_LICENSE_LINES)
  if(ZORVANE_LICENSE_BODY)
    if(line STREQUAL "")
      string(APPEND ZORVANE_LICENSE_TEXT " .\n")
    else()
      string(APPEND ZORVANE_LICENSE_TEXT " ${line}\n")
    endif()
  elseif(line MATCHES "^Copyright")
    set(ZORVANE_LICENSE_BODY TRUE)
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" ZORVANE_LICENSE_TEXT "${ZORVANE_LICENSE_TEXT}")
string(REGEX REPLACE "\n$" "" ZORVANE_LICENSE_TEXT "${ZORVANE_LICENSE_TEXT}")
set(ZORVANE_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${ZORVANE_PACKAGE_FILES}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${ZORVANE_PACKAGE_FILES}/changelog @ONLY)

# The manual page and the changelog compressed as Debian wants them: the best
# compression, and no name or time stamp in the header, so that two builds give
# the same bytes.
find_program(ZORVANE_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${ZORVANE_PACKAGE_FILES}/zorvane.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/zorvane.1 ${ZORVANE_PACKAGE_FILES}/zorvane.1
  COMMAND ${ZORVANE_GZIP} -9nf ${ZORVANE_PACKAGE_FILES}/zorvane.1
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/zorvane.1)
add_custom_command(OUTPUT ${ZORVANE_PACKAGE_FILES}/changelog.gz
  COMMAND ${ZORVANE_GZIP} -9nkf ${ZORVANE_PACKAGE_FILES}/changelog
  DEPENDS ${ZORVANE_PACKAGE_FILES}/changelog)
add_custom_target(zorvane_package_files ALL
  DEPENDS ${ZORVANE_PACKAGE_FILES}/zorvane.1.gz ${ZORVANE_PACKAGE_FILES}/changelog.gz)

install(TARGETS zorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
list(TRANSFORM ZORVANE_DOCUMENTS PREPEND ${PROJECT_SOURCE_DIR}/doc/ OUTPUT_VARIABLE ZORVANE_DOCUMENT_SOURCES)
install(FILES ${ZORVANE_DOCUMENT_SOURCES} DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvane)
install(FILES ${ZORVANE_PACKAGE_FILES}/zorvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${ZORVANE_PACKAGE_FILES}/copyright ${ZORVANE_PACKAGE_FILES}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: `cpack` in a build folder makes zorvane_<version>_<arch>.deb
# (scripts/package.sh builds one for /usr). Its dependencies come from the shared
# libraries the binary links (dpkg-shlibdeps), so they follow the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VENDOR "The ZORVANE developers")
set(CPACK_PACKAGE_CONTACT "${ZORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analysis of single-stage small-signal amplifiers in the terminal")
# Lines of at most 80 characters, as Debian asks of a description.
set(CPACK_PACKAGE_DESCRIPTION
    "An interactive, menu-driven console program for FET, BJT, emitter-follower
and valve amplifier stages: it solves the bias point, the signed mid-frequency
gain and the three critical frequencies, sweeps the frequency response into a
table on the screen, the printer or a file, saves and loads data files, and
draws gain and phase graphs in the terminal as sixel or kitty images or in
braille characters.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The print spooler's client library is opened when the user first prints, not
# linked, so dpkg-shlibdeps cannot see it; without it everything but printing works.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcups2)
include(CPack)
