# What is installed, and the packages CPack makes of it: a Debian package on Linux
# (`cpack -G DEB`) and a ZIP for the Windows build (`cpack -G ZIP`). Settings common
# to both come first; each package's own install rules and settings have a block of
# their own below.
include(GNUInstallDirs)

# The package maintainer. There is no real address for the project yet: this is a
# placeholder in a domain reserved for examples, and the one place to change it.
set(REVERTOR_MAINTAINER "The revertor developers <revertor@example.org>")

# ---- Common to every package ----------------------------------------------------
set(CPACK_PACKAGE_NAME revertor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The revertor developers")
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

  # The changelog's newest entry must be this version, or the package would
  # describe another release.
  set(changelog_source ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in)
  file(STRINGS ${changelog_source} changelog_head LIMIT_COUNT 1)
  if(NOT changelog_head MATCHES "^revertor \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog.in does not begin with version "
                        "${PROJECT_VERSION}: ${changelog_head}")
  endif()
  configure_file(${changelog_source} ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
  set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
                     COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/packaging/changelog > ${changelog}
                     DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog VERBATIM)
  add_custom_target(package_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME revertor)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# ---- The Windows ZIP -------------------------------------------------------------
# The two programs in one folder with a README for Windows users and the manual
# pages as plain text, rendered by man on the build machine.
if(WIN32)
  find_program(MAN_PROGRAM man REQUIRED)
  set(windows_texts)
  foreach(page revertor revertor-inspect)
    set(text ${PROJECT_BINARY_DIR}/windows/${page}.txt)
    add_custom_command(OUTPUT ${text}
                       COMMAND ${CMAKE_COMMAND} -DMAN=${MAN_PROGRAM}
                               -DPAGE=${PROJECT_SOURCE_DIR}/man/${page}.1 -DOUTPUT=${text}
                               -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
                       DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}.1
                               ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake VERBATIM)
    list(APPEND windows_texts ${text})
  endforeach()
  set(readme ${PROJECT_BINARY_DIR}/windows/README.txt)
  add_custom_command(OUTPUT ${readme}
                     COMMAND ${CMAKE_COMMAND} -DTEXT=${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
                             -DOUTPUT=${readme} -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
                             ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake VERBATIM)
  list(APPEND windows_texts ${readme})
  add_custom_target(windows_texts ALL DEPENDS ${windows_texts})
  install(FILES ${windows_texts} DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME revertor-${PROJECT_VERSION}-win64)
endif()

include(CPack)
