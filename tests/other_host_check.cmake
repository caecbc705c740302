# SPDX-License-Identifier: MIT
# Configuring for a host that has no host layer of its own stops at once with a
# message that names the host and the folders there are, instead of building the
# Linux layer for it. FreeBSD stands for any such host.
set(build ${SCRATCH_DIR}/other-host)
file(REMOVE_RECURSE ${build})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G Ninja
                        -DCMAKE_SYSTEM_NAME=FreeBSD
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${build})
if(status EQUAL 0)
  message(FATAL_ERROR "configuring for FreeBSD succeeded:\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
foreach(expected "revertor has no host layer for FreeBSD" "src/host/posix/"
                 "src/host/windows/" "src/host/web/")
  string(FIND "${errors}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the message does not say \"${expected}\":\n${errors}")
  endif()
endforeach()
