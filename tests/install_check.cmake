# Installs the build into a scratch prefix and runs the installed program, as a user
# who installs revertor would.
set(prefix "${BUILD_DIR}/install-check")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
foreach(page revertor.1.gz revertor-inspect.1.gz)
  if(NOT EXISTS "${prefix}/share/man/man1/${page}")
    message(FATAL_ERROR "manual page ${page} was not installed")
  endif()
endforeach()
foreach(program revertor revertor-inspect)
  execute_process(COMMAND "${prefix}/bin/${program}" --version RESULT_VARIABLE status
                  OUTPUT_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT output MATCHES "^${program} [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "installed ${program} --version gave status ${status}: '${output}'")
  endif()
endforeach()
file(REMOVE_RECURSE "${prefix}")
