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
