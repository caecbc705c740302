# Every source file of the project carries the licence's SPDX identifier, so a file
# copied out of the tree still says under which terms it may be passed on.
set(tag "SPDX-License-Identifier: MIT")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} FOLLOW_SYMLINKS false
     ${SOURCE_DIR}/src/* ${SOURCE_DIR}/tests/* ${SOURCE_DIR}/fuzz/* ${SOURCE_DIR}/tools/*
     ${SOURCE_DIR}/web/* ${SOURCE_DIR}/cmake/* ${SOURCE_DIR}/man/*)
list(APPEND sources CMakeLists.txt .ci/run)
set(missing)
foreach(source IN LISTS sources)
  if(source MATCHES "(^|/)node_modules/|\\.(json|txt|svg)$" AND NOT source MATCHES "CMakeLists\\.txt$")
    continue()
  endif()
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
