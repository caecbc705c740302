# SPDX-License-Identifier: MIT
# What is installed, and the packages CPack makes of it: a Debian package on Linux
# (`cpack -G DEB`) and a ZIP for the Windows build (`cpack -G ZIP`). Settings common
# to both come first; each package's own install rules and settings have a block of
# their own below.
include(GNUInstallDirs)

# The package maintainer. There is no real address for the project yet: this is a
# placeholder in a domain reserved for examples, and the one place to change it.
set(REVERTOR_MAINTAINER "The Revertor developers <revertor@example.org>")

# ---- Common to every package ----------------------------------------------------
set(CPACK_PACKAGE_NAME revertor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Revertor developers")
set(CPACK_PACKAGE_CONTACT "${REVERTOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert a board's configuration back to the legacy layout")
set(CPACK_PACKAGE_DESCRIPTION
    "revertor converts the configuration of a bulletin board system from its four\n"
    "record files (TarvaCFG.Dat, MsgCFG.Dat, EventCFG.Dat and FileCFG.Dat) back to\n"
    "the legacy layout: the 9711-byte record file Config.Bbs and the control file\n"
    "Varnolek.Ctl, which lists the file areas. It runs in the board's directory and\n"
    "reports each step on an 80x25 screen.\n"
    "\n"
    "revertor-inspect lists the fields of any of these files, named and at their\n"
    "offsets, to check a conversion by eye.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The programs are shipped without their symbol tables.
set(CPACK_STRIP_FILES ON)

# ---- The release: its version and its date ------------------------------------
# The newest entry of the Debian changelog is the release. Its version must be the
# project's, or the packages would describe another release. Its date is the date
# of every file in both packages (SOURCE_DATE_EPOCH, unless the caller sets one),
# so that two builds of a package are the same bytes; the manual pages and NEWS
# carry the same date, REVERTOR_RELEASE_DATE (tests/release_texts_check.cmake).
set(changelog_source ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in)
file(STRINGS ${changelog_source} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^revertor \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog.in does not begin with version "
                      "${PROJECT_VERSION}: ${changelog_head}")
endif()
file(STRINGS ${changelog_source} changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT changelog_trailer MATCHES
   ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) [+]0000$")
  message(FATAL_ERROR "packaging/debian/changelog.in: the first entry's date is not "
                      "\"Day, DD Mon YYYY HH:MM:SS +0000\": ${changelog_trailer}")
endif()
set(day ${CMAKE_MATCH_1})
list(FIND month_names ${CMAKE_MATCH_2} month)
set(year ${CMAKE_MATCH_3})
math(EXPR seconds_of_day "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(REVERTOR_RELEASE_DATE ${year}-0${month}-${day})
else()
  set(REVERTOR_RELEASE_DATE ${year}-${month}-${day})
endif()
# Days since 1970-01-01 of a date of the Gregorian calendar, counted in years that
# begin on 1 March, so that the leap day is the last day of its year.
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
  math(EXPR month_from_march "${month} + 9")
else()
  math(EXPR month_from_march "${month} - 3")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era
     "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
math(EXPR REVERTOR_RELEASE_EPOCH "${days} * 86400 + ${seconds_of_day}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/packaging/release_date.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} @REVERTOR_RELEASE_EPOCH@)\nendif()\n"
     @ONLY)

# ---- The Debian package (Linux) -------------------------------------------------
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # Manual pages, changelog and copyright are installed compressed where Debian
  # expects them; gzip -n keeps the result the same from build to build.
  set(manual_pages revertor.1 revertor-inspect.1)
  set(compressed_pages)
  foreach(page ${manual_pages})
    set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/man/${page} > ${compressed}
                       DEPENDS ${PROJECT_SOURCE_DIR}/man/${page} VERBATIM)
    list(APPEND compressed_pages ${compressed})
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})
  install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  configure_file(${changelog_source} ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
  set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
                     COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/packaging/changelog > ${changelog}
                     DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog VERBATIM)
  add_custom_target(package_changelog ALL DEPENDS ${changelog})
  # The Debian changelog and lintian's overrides are the package's own: an install
  # by hand (`cmake --install`) leaves them out, and only the .deb holds them, through
  # the component `debian_package` that CPack installs besides the rest.
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian_package
          EXCLUDE_FROM_ALL)
  set(news ${PROJECT_BINARY_DIR}/packaging/NEWS.gz)
  add_custom_command(OUTPUT ${news}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
                     COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/NEWS > ${news}
                     DEPENDS ${PROJECT_SOURCE_DIR}/NEWS VERBATIM)
  add_custom_target(package_news ALL DEPENDS ${news})
  install(FILES ${news} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The licence, in the machine-readable form Debian reads (DEP-5).
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The sample board, so that whoever installed the package can try a run on a copy.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/sample-board
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples PATTERN .gitattributes EXCLUDE)
  # The systemd unit that runs revertor --watch for a board. It names the program by
  # the path it is installed under, which is known only as it is installed (/usr/bin
  # in the package, <prefix>/bin by hand).
  install(CODE "
    set(unit_bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system/revertor-watch@.service\")
    message(STATUS \"Installing: \${unit}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/systemd/revertor-watch@.service.in\"
                   \"\${unit}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${unit}\")")
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME revertor
          COMPONENT debian_package EXCLUDE_FROM_ALL)
  # Bash completion of both programs' options and of the files and directories
  # they take, where bash-completion looks for a command's completion.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/bash-completion/revertor
                ${PROJECT_SOURCE_DIR}/packaging/bash-completion/revertor-inspect
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)

  # The page, which runs both programs in a browser, where the build makes it
  # (REVERTOR_PACKAGE_PAGE: the web preset is built in page/ of this build). The
  # release preset turns it on, so its package is the one tools/check-package makes.
  option(REVERTOR_PACKAGE_PAGE "Build the page with emscripten and install it" OFF)
  if(REVERTOR_PACKAGE_PAGE)
    add_custom_target(page_build ALL
                      COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                              -DBUILD_DIR=${PROJECT_BINARY_DIR}/page
                              -P ${PROJECT_SOURCE_DIR}/cmake/BuildPage.cmake
                      VERBATIM)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/page/web/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/revertor/web)
  endif()

  # Everything an install by hand installs, and the package's own files.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                   "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian_package;/")
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# ---- The Windows ZIP -------------------------------------------------------------
# The two programs in one folder with the texts for Windows users, each with the
# line ends Windows expects: a README, the manual for Windows, the licence and NEWS.
if(WIN32)
  set(windows_texts)
  foreach(source IN ITEMS packaging/windows/README.txt packaging/windows/MANUAL.txt
                          LICENSE NEWS)
    get_filename_component(name ${source} NAME_WE)
    set(text ${PROJECT_BINARY_DIR}/windows/${name}.txt)
    add_custom_command(OUTPUT ${text}
                       COMMAND ${CMAKE_COMMAND} -DTEXT=${PROJECT_SOURCE_DIR}/${source}
                               -DOUTPUT=${text} -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
                       DEPENDS ${PROJECT_SOURCE_DIR}/${source}
                               ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake VERBATIM)
    list(APPEND windows_texts ${text})
  endforeach()
  # The example script, which cmd reads with CR LF line ends too.
  set(example_script ${PROJECT_BINARY_DIR}/windows/convert-board.bat)
  add_custom_command(OUTPUT ${example_script}
                     COMMAND ${CMAKE_COMMAND} -DTEXT=${PROJECT_SOURCE_DIR}/packaging/windows/convert-board.bat
                             -DOUTPUT=${example_script} -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/convert-board.bat
                             ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake VERBATIM)
  list(APPEND windows_texts ${example_script})
  add_custom_target(windows_texts ALL DEPENDS ${windows_texts})
  install(FILES ${windows_texts} DESTINATION .)
  # The sample board, byte for byte, to try a run on a copy, as the .deb has it.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/sample-board DESTINATION .
          PATTERN .gitattributes EXCLUDE)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.cmake)
  set(CPACK_PACKAGE_FILE_NAME revertor-${PROJECT_VERSION}-win64)
endif()

# ---- The page's ZIP ---------------------------------------------------------------
# The page's folder, as it opens from the disk or any static web server.
if(EMSCRIPTEN)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/web/ DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.cmake)
  set(CPACK_PACKAGE_FILE_NAME revertor-${PROJECT_VERSION}-web)
endif()

include(CPack)
