# Renders each manual page as `man -l` shows it, with groff's warnings on, and
# fails on any warning or error.
foreach(page IN LISTS PAGES)
  execute_process(COMMAND "${MAN}" --warnings -l "${page}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE rendered ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR rendered STREQUAL "")
    message(FATAL_ERROR "man -l ${page} gave status ${status} and:\n${warnings}")
  endif()
endforeach()
