# SPDX-License-Identifier: MIT
# tools/install-deps reads its table for every command: each gives a list of Debian
# package names, and the sample asks for no more than CMake, Ninja and g++.
foreach(command sample test windows wine fuzz package)
  execute_process(COMMAND ${SOURCE_DIR}/tools/install-deps --list ${command}
                  RESULT_VARIABLE status OUTPUT_VARIABLE packages ERROR_VARIABLE errors)
  string(REGEX REPLACE "\n$" "" packages "${packages}")
  string(REPLACE "\n" ";" packages "${packages}")
  if(NOT status EQUAL 0 OR packages STREQUAL "")
    message(FATAL_ERROR "tools/install-deps --list ${command} gave status ${status}: ${errors}")
  endif()
  foreach(package IN LISTS packages)
    if(NOT package MATCHES "^[a-z0-9][a-z0-9+.-]+$")
      message(FATAL_ERROR "tools/install-deps --list ${command}: '${package}' is no package name")
    endif()
  endforeach()
  if(command STREQUAL "sample" AND NOT packages STREQUAL "cmake;g++;ninja-build")
    message(FATAL_ERROR "the sample needs only cmake, g++ and ninja-build, not: ${packages}")
  endif()
endforeach()
execute_process(COMMAND ${SOURCE_DIR}/tools/install-deps --list no-such-command
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 64)
  message(FATAL_ERROR "an unknown command gave status ${status}, not 64")
endif()
# A user who is neither root nor has sudo is told which packages are missing and
# how to go on, and nothing is run to install them: here every package is missing
# (dpkg-query knows none), the user is 1000 (id), and the PATH holds no sudo and no
# apt-get, only the few tools the script needs.
set(bin ${SCRATCH_DIR}/install-deps-bin)
file(REMOVE_RECURSE ${bin})
file(MAKE_DIRECTORY ${bin})
foreach(tool sort grep dirname cat mktemp rm)
  find_program(tool_path_${tool} ${tool} REQUIRED)
  file(CREATE_LINK ${tool_path_${tool}} ${bin}/${tool} SYMBOLIC)
endforeach()
file(WRITE ${bin}/dpkg-query "#!/bin/sh\nexit 1\n")
file(WRITE ${bin}/id "#!/bin/sh\necho 1000\n")
file(CHMOD ${bin}/dpkg-query ${bin}/id PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${bin} /bin/bash ${SOURCE_DIR}/tools/install-deps sample
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${bin})
if(NOT status EQUAL 69)
  message(FATAL_ERROR "without root and sudo install-deps gave status ${status}, not 69:\n${output}${errors}")
endif()
foreach(text "cmake g++ ninja-build" "tools/install-deps --list sample" "su -c" "run\nthe command again")
  string(FIND "${errors}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "without root and sudo install-deps does not say '${text}':\n${errors}")
  endif()
endforeach()
