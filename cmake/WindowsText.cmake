# Writes a text file for the Windows ZIP, with the line ends Windows programs
# expect (carriage return and line feed): a manual page as `man` shows it in 80
# columns, plain ASCII with no overstriking and no tabs (-DMAN=... -DPAGE=...), or a text file
# as it is (-DTEXT=...), to -DOUTPUT=....
if(DEFINED PAGE)
  set(ENV{MANWIDTH} 80)
  set(ENV{LC_ALL} C)
  execute_process(COMMAND ${MAN} -l ${PAGE} COMMAND col -bx OUTPUT_VARIABLE text
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "man -l ${PAGE} failed: ${result}")
  endif()
else()
  file(READ ${TEXT} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
