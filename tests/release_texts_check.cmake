# SPDX-License-Identifier: MIT
# The texts that name the release agree with it: each manual page's title line
# carries the version and the release date (the changelog's newest entry), NEWS
# begins with this version and that date, and the Debian copyright file holds the
# licence of LICENSE, word for word.
foreach(page revertor revertor-inspect)
  file(STRINGS ${SOURCE_DIR}/man/${page}.1 title REGEX "^\\.TH " LIMIT_COUNT 1)
  string(TOUPPER ${page} name)
  set(expected ".TH ${name} 1 ${RELEASE_DATE} \"revertor ${VERSION}\" \"User Commands\"")
  if(NOT title STREQUAL expected)
    message(FATAL_ERROR "man/${page}.1 has the title line\n  ${title}\nand not\n  ${expected}")
  endif()
endforeach()

file(STRINGS ${SOURCE_DIR}/NEWS newest REGEX "^revertor [0-9]" LIMIT_COUNT 1)
if(NOT newest STREQUAL "revertor ${VERSION} (${RELEASE_DATE})")
  message(FATAL_ERROR "NEWS begins with '${newest}', not 'revertor ${VERSION} (${RELEASE_DATE})'")
endif()

# The licence text of LICENSE, after its title and copyright lines, is the Expat
# licence paragraph of the copyright file, each line there indented by one space
# and each blank line a lone dot.
file(READ ${SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(READ ${SOURCE_DIR}/packaging/debian/copyright copyright)
string(FIND "${copyright}" "\nLicense: Expat\n ${licence}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "packaging/debian/copyright does not hold the licence of LICENSE")
endif()
if(NOT copyright MATCHES "\nCopyright: 2026 the Revertor developers\n"
   OR NOT licence MATCHES "^Permission is hereby granted")
  message(FATAL_ERROR "LICENSE or packaging/debian/copyright lost its copyright or its text")
endif()
