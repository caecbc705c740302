# Every source file of the project carries the licence's SPDX identifier, so a file
# copied out of the tree still says under which terms it may be passed on.
set(tag "SPDX-License-Identifier: MIT")
# (find, so that the packages npm installed for the page's tests are passed over,
# not walked.)
execute_process(COMMAND find src tests fuzz tools web cmake man -name node_modules -prune
                        -o -type f -print
                WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE found RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the sources under ${SOURCE_DIR}")
endif()
string(REGEX REPLACE "\n$" "" found "${found}")
string(REPLACE "\n" ";" sources "${found}")
# Data, pictures and plain texts are no sources; CMake's own files are.
list(FILTER sources EXCLUDE REGEX "\\.(json|svg)$")
list(FILTER sources EXCLUDE REGEX "(^|/)([^C][^/]*|C[^M][^/]*)\\.txt$")
list(APPEND sources CMakeLists.txt .ci/run)
set(missing)
foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${source} head LIMIT_COUNT 3)
  string(FIND "${head}" "${tag}" at)
  if(at EQUAL -1)
    list(APPEND missing ${source})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " shown)
  message(FATAL_ERROR "these files have no '${tag}' line among their first three:\n  ${shown}")
endif()
