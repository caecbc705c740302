# SPDX-License-Identifier: MIT
# Builds the programs as WebAssembly for the page in web/, with Debian's emscripten.
# Emscripten's JavaScript optimiser needs Debian's Node.js modules (acorn); a Node.js
# that is not Debian's does not look for them there, so every compile and link is
# given their folder.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(node_modules_for_emscripten ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${node_modules_for_emscripten})
set(CMAKE_CXX_LINKER_LAUNCHER ${node_modules_for_emscripten})
