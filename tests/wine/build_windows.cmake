# SPDX-License-Identifier: MIT
# Brings the windows preset's build up to date before the Wine tests run its
# programs: configures it the first time, builds it, and makes its ZIP again
# whenever the build did any work since the last one.
get_filename_component(BUILD_DIR ${BUILD_DIR} ABSOLUTE)
if(NOT EXISTS ${BUILD_DIR}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} --preset windows
                  WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} COMMAND_ERROR_IS_FATAL ANY)

# Ninja's log changes whenever the build runs a step.
file(GLOB zips ${BUILD_DIR}/revertor-*-win64.zip)
list(LENGTH zips count)
if(count EQUAL 1 AND NOT "${BUILD_DIR}/.ninja_log" IS_NEWER_THAN "${zips}")
  return()
endif()
if(zips)
  file(REMOVE ${zips})
endif()
execute_process(COMMAND ${CPACK} -G ZIP WORKING_DIRECTORY ${BUILD_DIR} OUTPUT_QUIET
                COMMAND_ERROR_IS_FATAL ANY)
