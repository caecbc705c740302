# The Windows ZIP holds, in one folder, the two programs and the texts for Windows
# users, each with Windows line ends and no tab: the README, the manual for Windows,
# NEWS and the licence; the JSON Schemas of the inspector's documents; no DLL. The
# README and the manual each list every exit
# status revertor can end with. Each program carries its version resource, with
# this version, its own file name and the copyright.
file(GLOB zips ${WINDOWS_BUILD}/revertor-*-win64.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one ZIP in ${WINDOWS_BUILD}, found: ${zips}")
endif()
set(scratch ${CMAKE_CURRENT_BINARY_DIR}/zip-check)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zips} WORKING_DIRECTORY ${scratch}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zips}")
endif()
set(folder ${scratch}/revertor-${VERSION}-win64)
file(GLOB_RECURSE found RELATIVE ${scratch} ${scratch}/*)
list(SORT found)
set(expected)
# The JSON Schemas of the inspector's documents come in a folder of their own.
foreach(name LICENSE.txt MANUAL.txt NEWS.txt README.txt revertor-inspect.exe revertor.exe
             schema/diff.schema.json schema/listing.schema.json schema/losses.schema.json
             schema/values.schema.json)
  list(APPEND expected revertor-${VERSION}-win64/${name})
endforeach()
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "the ZIP holds:\n  ${found}\nexpected:\n  ${expected}")
endif()
# (Read as bytes: file(READ) as text drops carriage returns.)
foreach(text LICENSE MANUAL NEWS README)
  file(READ ${folder}/${text}.txt content HEX)
  string(REGEX REPLACE "(..)" "\\1;" bytes "${content}")
  set(previous "")
  set(lines 0)
  foreach(byte ${bytes})
    if(byte STREQUAL "09" OR (byte STREQUAL "0a" AND NOT previous STREQUAL "0d")
       OR (previous STREQUAL "0d" AND NOT byte STREQUAL "0a"))
      message(FATAL_ERROR "${text}.txt: every line must end in CR LF, and no tab may be left")
    endif()
    if(byte STREQUAL "0a")
      math(EXPR lines "${lines} + 1")
    endif()
    set(previous ${byte})
  endforeach()
  if(lines LESS 15)
    message(FATAL_ERROR "${text}.txt has only ${lines} lines")
  endif()
endforeach()
# The licence and NEWS are those of the tree, line ends apart.
foreach(text LICENSE NEWS)
  file(READ ${SOURCE_DIR}/${text} source_text)
  file(READ ${folder}/${text}.txt shipped HEX)
  string(HEX "${source_text}" source_hex)
  string(REPLACE "0a" "0d0a" source_hex "${source_hex}")
  if(NOT shipped STREQUAL source_hex)
    message(FATAL_ERROR "${text}.txt in the ZIP is not ${SOURCE_DIR}/${text}")
  endif()
endforeach()
# Every exit status of revertor, at the start of a line of the README's and the
# manual's tables.
file(READ ${folder}/README.txt readme)
file(READ ${folder}/MANUAL.txt manual)
foreach(status 0 2 3 4 5 6 8 80 101 150-162 203 255 64 74)
  if(NOT readme MATCHES "\n${status}  ")
    message(FATAL_ERROR "README.txt does not list exit status ${status}")
  endif()
  if(NOT manual MATCHES "\n    ${status}  ")
    message(FATAL_ERROR "MANUAL.txt does not list exit status ${status}")
  endif()
endforeach()
string(REPLACE "." ", " numeric_version "${VERSION}")
foreach(program revertor revertor-inspect)
  execute_process(COMMAND ${WINDRES} -J coff -i ${folder}/${program}.exe -O rc
                  RESULT_VARIABLE result OUTPUT_VARIABLE resources ERROR_VARIABLE errors)
  foreach(line "FILEVERSION ${numeric_version}, 0" "PRODUCTVERSION ${numeric_version}, 0"
               "VALUE \"FileVersion\", \"${VERSION}\"" "VALUE \"ProductVersion\", \"${VERSION}\""
               "VALUE \"ProductName\", \"revertor\"" "VALUE \"OriginalFilename\", \"${program}.exe\""
               "VALUE \"LegalCopyright\", \"Copyright (C) 2026 the Revertor developers. MIT licence.\"")
    string(FIND "${resources}" "${line}" at)
    if(NOT result EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "${program}.exe: no '${line}' in its version resource:\n${resources}${errors}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${scratch})
