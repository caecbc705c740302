# SPDX-License-Identifier: MIT
# Run by CPack after it has made a ZIP (CPACK_POST_BUILD_SCRIPTS): writes the ZIP
# again so that the same files always give the same bytes. CPack adds the entries
# in the order the file system lists its staging folder, which differs from one
# file system to another, and records the builder's user and group. Here the
# entries go in name order, with no owner, each dated SOURCE_DATE_EPOCH (in UTC,
# which is how a ZIP's dates are read on Windows too), with their modes as
# installed.
find_program(ZIP_PROGRAM zip)
if(NOT ZIP_PROGRAM)
  message(FATAL_ERROR "zip is needed to write the ZIP in a reproducible form (tools/install-deps windows)")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  get_filename_component(folder ${package} DIRECTORY)
  get_filename_component(top ${package} NAME_WLE)
  file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/${top}/*)
  list(SORT entries)
  if(entries STREQUAL "")
    message(FATAL_ERROR "nothing staged for ${package} in ${folder}/${top}")
  endif()
  set(ENV{TZ} UTC0)
  execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} -- ${entries}
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE touched)
  file(REMOVE ${package})
  execute_process(COMMAND ${ZIP_PROGRAM} -q -X -D -9 ${package} -- ${entries}
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE zipped)
  if(NOT touched EQUAL 0 OR NOT zipped EQUAL 0)
    message(FATAL_ERROR "could not write ${package} again: touch ${touched}, zip ${zipped}")
  endif()
endforeach()
