# The Debian package of `make deb` (cpack -G DEB): the install tree under /usr, with the stripped
# binary, the copyright file in Debian's machine-readable form (made from LICENSE, so the licence is
# written once) and the changelog; the library packages it needs are found by dpkg-shlibdeps.

set(COURSH_PACKAGE_CONTACT "the coursh authors <coursh@users.noreply.invalid>"
    CACHE STRING "The Maintainer of the Debian package")

# debian/copyright: the holder and the licence text of LICENSE, each line of the text indented by
# one blank and each empty line written as " .".
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE COURSH_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" COURSH_COPYRIGHT_LINE "${COURSH_LICENSE}")
set(COURSH_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${COURSH_LICENSE}" "Permission is hereby granted" COURSH_LICENSE_START)
string(SUBSTRING "${COURSH_LICENSE}" ${COURSH_LICENSE_START} -1 COURSH_LICENSE_TEXT)
string(STRIP "${COURSH_LICENSE_TEXT}" COURSH_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" COURSH_LICENSE_TEXT "${COURSH_LICENSE_TEXT}")
string(REPLACE "\n" "\n " COURSH_LICENSE_TEXT "${COURSH_LICENSE_TEXT}")
file(WRITE ${CMAKE_BINARY_DIR}/debian/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: coursh

Files: *
Copyright: ${COURSH_COPYRIGHT}
License: Expat
 ${COURSH_LICENSE_TEXT}
")

set(COURSH_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
add_custom_command(OUTPUT ${COURSH_CHANGELOG}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
          ${COURSH_CHANGELOG}
  COMMAND ${COURSH_GZIP} -9nf ${COURSH_CHANGELOG}
  DEPENDS packaging/changelog VERBATIM)
add_custom_target(coursh_debian_changelog ALL DEPENDS ${COURSH_CHANGELOG}.gz)

# Only the package carries these two: `cmake --install` and `make install` leave them out.
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${COURSH_CHANGELOG}.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME coursh)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${COURSH_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};coursh;Unspecified;/" "${CMAKE_BINARY_DIR};coursh;debian;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "courseware shell for the text terminal
coursh shows a course written as plain text files (menus, paged texts with
jump words, multiple-choice questions, guided lessons, music and commands) on
an 80x25 text screen, and keeps an activity log and a notes log of each
learner for the teacher. It also checks a course before learners see it, runs
it headless from a key script, and summarises the logs of a class.
.
The package holds the program, its manual page and a demo course.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian_package_check.cmake)
# The sound library is opened when a sound device is first used, so dpkg-shlibdeps cannot see it.
# --book runs Graphviz's dot for its map (the book is written without the map where it is missing).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "graphviz")
include(CPack)
