# SPDX-License-Identifier: MIT
# Renders each manual page as `man -l` shows it on an 80-column terminal, with
# groff's warnings on, both in the C locale (an ASCII terminal, as on a machine
# with no locale set) and in a UTF-8 one, and fails on any warning or error. In
# the C locale the page is plain ASCII, so no line may pass 80 bytes.
foreach(page IN LISTS PAGES)
  foreach(locale IN ITEMS C C.UTF-8)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=${locale} MANWIDTH=80
                            "${MAN}" --warnings -l "${page}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE rendered ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR rendered STREQUAL "")
      message(FATAL_ERROR
              "man -l ${page} with LC_ALL=${locale} gave status ${status} and:\n${warnings}")
    endif()
    if(locale STREQUAL "C")
      string(REPEAT "[^\n]" 81 wider_than_80)
      string(REGEX MATCH "[^\n]*${wider_than_80}[^\n]*" line "${rendered}")
      if(NOT line STREQUAL "")
        message(FATAL_ERROR "man -l ${page} has a line wider than 80 columns:\n${line}")
      endif()
    endif()
  endforeach()
endforeach()
# `apropos bulletin` and `apropos bbs` find both pages: their NAME lines say what
# the programs work on.
foreach(page IN LISTS PAGES)
  file(STRINGS "${page}" name_line REGEX "^[a-z\\\\-]+ \\\\- ")
  if(NOT name_line MATCHES "bulletin board system \\(BBS\\)")
    message(FATAL_ERROR "${page}: the NAME line does not say \"bulletin board system (BBS)\": ${name_line}")
  endif()
endforeach()
