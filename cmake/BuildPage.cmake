# SPDX-License-Identifier: MIT
# Brings a build of the web preset (the page) in BUILD_DIR up to date: configures it
# the first time, then builds it. Emscripten's optimiser finds Debian's Node.js
# modules through NODE_PATH.
get_filename_component(BUILD_DIR ${BUILD_DIR} ABSOLUTE)
set(ENV{NODE_PATH} /usr/share/nodejs)
if(NOT EXISTS ${BUILD_DIR}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} --preset web
                  WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} COMMAND_ERROR_IS_FATAL ANY)
