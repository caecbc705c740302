# SPDX-License-Identifier: MIT
# Installs the build in BUILD_DIR afresh into the scratch prefix `prefix`, as a user
# who installs revertor would, for the checks that look at what was installed.
function(install_build_into prefix)
  file(REMOVE_RECURSE "${prefix}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                  RESULT_VARIABLE installed OUTPUT_QUIET)
  if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
  endif()
endfunction()
