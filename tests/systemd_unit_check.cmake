# SPDX-License-Identifier: MIT
# The systemd unit of the watch, as `cmake --install` writes it into a scratch
# prefix, is accepted by systemd-analyze verify for a board's directory (which also
# checks that the program it starts is there).
set(prefix "${BUILD_DIR}/systemd-unit-check")
include(${CMAKE_CURRENT_LIST_DIR}/install_into.cmake)
install_build_into("${prefix}")
# An instance for /srv/bbs/node1, named as systemd-escape --path names it.
execute_process(COMMAND "${SYSTEMD_ESCAPE}" --path /srv/bbs/node1 OUTPUT_VARIABLE instance
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT instance STREQUAL "srv-bbs-node1")
  message(FATAL_ERROR "systemd-escape --path gave '${instance}'")
endif()
set(instance_unit "${prefix}/lib/systemd/system/revertor-watch@${instance}.service")
# The manual page is not where man looks, so its link is not followed; a unit the
# instance's dependencies name and this machine lacks is not the unit's fault.
execute_process(COMMAND "${SYSTEMD_ANALYZE}" verify --man=no --recursive-errors=no "${instance_unit}"
                RESULT_VARIABLE verified OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${prefix}")
if(NOT verified EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "systemd-analyze verify gave ${verified}:\n${output}")
endif()
