# Installs the manual pages and describes the Debian package that `cpack -G DEB`
# makes of the installed files.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/man/revertor.1 ${PROJECT_SOURCE_DIR}/man/revertor-inspect.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME revertor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The revertor developers <revertor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
