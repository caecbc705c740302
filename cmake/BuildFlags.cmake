# SPDX-License-Identifier: MIT
# Compiler and linker flags as INTERFACE targets: each target links the set it is
# built with, so nothing is set directory-wide and a target can opt out.

# Warnings, as errors where REVERTOR_WERROR asks for it.
add_library(revertor_warnings INTERFACE)
target_compile_options(revertor_warnings INTERFACE -Wall -Wextra -Wpedantic
                       $<$<BOOL:${REVERTOR_WERROR}>:-Werror>)

# What every target of the project is built with: the warnings, and AddressSanitizer
# and UndefinedBehaviorSanitizer where REVERTOR_SANITIZE asks for them.
add_library(revertor_build_flags INTERFACE)
target_link_libraries(revertor_build_flags INTERFACE revertor_warnings)
if(REVERTOR_SANITIZE)
  target_compile_options(revertor_build_flags INTERFACE
                         -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(revertor_build_flags INTERFACE -fsanitize=address,undefined)
  # The tests preload allocators (tests/fault/) that must sit in front of the
  # sanitizers' own, which they can only do when the sanitizers' runtime is a shared
  # library, as GCC links it. Clang links it into the program unless asked, and the
  # program then finds it in Clang's folder of runtimes. (libFuzzer wants it linked
  # in, and the fuzz build has no tests.)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND REVERTOR_BUILD_TESTS)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so
                    OUTPUT_VARIABLE sanitizer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(sanitizer_runtime_dir "${sanitizer_runtime}" DIRECTORY)
    target_link_options(revertor_build_flags INTERFACE -shared-libasan
                        LINKER:-rpath,${sanitizer_runtime_dir})
  endif()
endif()
# The source folder is named "." in what the compilers write into the programs (the
# failure rule's call sites, debug information), and the build folder "build", so
# two checkouts in two places build the same bytes. The build folder comes second:
# it may lie inside the source folder, and the last map that matches a path wins.
target_compile_options(revertor_build_flags INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                       -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
# Outside the sanitized builds, the hardening Debian gives its own programs:
# fortified C library calls where optimised, and relocations bound at start and
# then made read-only. (The sanitizers check more, and fortification gets in their way.)
if(NOT REVERTOR_SANITIZE AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_compile_definitions(revertor_build_flags INTERFACE
                             $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_link_options(revertor_build_flags INTERFACE LINKER:-z,relro,-z,now)
endif()

# Coverage instrumentation for libFuzzer, for the program's own code only: the fuzz
# targets link libFuzzer's main, and their own checks stay out of the coverage.
add_library(revertor_fuzz_coverage INTERFACE)
if(REVERTOR_FUZZ)
  target_compile_options(revertor_fuzz_coverage INTERFACE -fsanitize=fuzzer-no-link)
endif()
