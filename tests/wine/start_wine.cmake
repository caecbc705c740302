# SPDX-License-Identifier: MIT
# Makes the Wine prefix of the tests and leaves its server running, so the tests,
# which run side by side, find both ready. Wine's own output goes to a log in the
# prefix: the server and the services it starts outlive this step and must hold
# none of the test runner's pipes.
foreach(program revertor.exe revertor-inspect.exe)
  if(NOT EXISTS ${PROGRAMS}/${program})
    message(FATAL_ERROR "${PROGRAMS}/${program} is missing: build the windows preset first")
  endif()
endforeach()
foreach(program console_around_run.exe file_attributes.exe hold_file.exe host_layer_test.exe)
  if(NOT EXISTS ${HELPERS}/${program})
    message(FATAL_ERROR "${HELPERS}/${program} is missing: build the windows preset first")
  endif()
endforeach()
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
file(MAKE_DIRECTORY ${PREFIX})
execute_process(COMMAND ${WINESERVER} -p INPUT_FILE /dev/null OUTPUT_FILE ${PREFIX}/start.log
                ERROR_FILE ${PREFIX}/start.log RESULT_VARIABLE server_result)
if(NOT server_result EQUAL 0)
  message(FATAL_ERROR "wineserver -p failed (${server_result})")
endif()
execute_process(COMMAND ${WINE} cmd /c exit 0 INPUT_FILE /dev/null OUTPUT_FILE ${PREFIX}/boot.log
                ERROR_FILE ${PREFIX}/boot.log RESULT_VARIABLE boot_result)
if(NOT boot_result EQUAL 0)
  file(READ ${PREFIX}/boot.log log)
  message(FATAL_ERROR "Wine did not start in ${PREFIX} (${boot_result}):\n${log}")
endif()
