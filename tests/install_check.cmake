# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and runs the installed program, as a user
# who installs revertor would.
set(prefix "${BUILD_DIR}/install-check")
include(${CMAKE_CURRENT_LIST_DIR}/install_into.cmake)
install_build_into("${prefix}")
foreach(page revertor.1.gz revertor-inspect.1.gz)
  if(NOT EXISTS "${prefix}/share/man/man1/${page}")
    message(FATAL_ERROR "manual page ${page} was not installed")
  endif()
endforeach()
# The licence, NEWS and the sample board, to try a run on a copy of it.
foreach(file copyright NEWS.gz examples/sample-board/TarvaCFG.Dat
             examples/sample-board/MsgCFG.Dat examples/sample-board/EventCFG.Dat
             examples/sample-board/FileCFG.Dat examples/sample-board/expected/Config.BBs)
  if(NOT EXISTS "${prefix}/share/doc/revertor/${file}")
    message(FATAL_ERROR "share/doc/revertor/${file} was not installed")
  endif()
endforeach()
# The Debian changelog and lintian's overrides are the Debian package's alone.
foreach(file share/doc/revertor/changelog.gz share/lintian/overrides/revertor)
  if(EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "${file} was installed by hand; only the Debian package holds it")
  endif()
endforeach()
# Bash completion of both programs.
foreach(program revertor revertor-inspect)
  if(NOT EXISTS "${prefix}/share/bash-completion/completions/${program}")
    message(FATAL_ERROR "share/bash-completion/completions/${program} was not installed")
  endif()
endforeach()
# The schemas of the inspector's JSON documents.
foreach(schema values listing losses diff)
  if(NOT EXISTS "${prefix}/share/revertor/schema/${schema}.schema.json")
    message(FATAL_ERROR "share/revertor/schema/${schema}.schema.json was not installed")
  endif()
endforeach()
# install_manifest.txt, which the README's way to uninstall reads, lists every
# file that was installed.
file(STRINGS "${BUILD_DIR}/install_manifest.txt" listed)
file(GLOB_RECURSE installed LIST_DIRECTORIES false "${prefix}/*")
list(SORT listed)
list(SORT installed)
if(NOT listed STREQUAL installed)
  message(FATAL_ERROR "install_manifest.txt does not list what was installed:\n"
                      "listed: ${listed}\ninstalled: ${installed}")
endif()
# The watch's systemd unit, which starts the program installed beside it.
set(unit "${prefix}/lib/systemd/system/revertor-watch@.service")
if(NOT EXISTS "${unit}")
  message(FATAL_ERROR "lib/systemd/system/revertor-watch@.service was not installed")
endif()
file(STRINGS "${unit}" exec_start REGEX "^ExecStart=")
if(NOT exec_start STREQUAL "ExecStart=${prefix}/bin/revertor --watch")
  message(FATAL_ERROR "the installed unit starts '${exec_start}'")
endif()
foreach(program revertor revertor-inspect)
  execute_process(COMMAND "${prefix}/bin/${program}" --version RESULT_VARIABLE status
                  OUTPUT_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT output MATCHES "^${program} ${VERSION}\n")
    message(FATAL_ERROR "installed ${program} --version gave status ${status}: '${output}'")
  endif()
endforeach()
file(REMOVE_RECURSE "${prefix}")
