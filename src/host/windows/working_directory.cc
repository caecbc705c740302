// SPDX-License-Identifier: MIT
// The name comes as UTF-8 (host/program_text.h) and goes to Windows as UTF-16, so a
// folder whose name the ANSI code page cannot write is entered too.
#include "host/working_directory.h"

#include <windows.h>

#include <system_error>

#include "host/windows/wide_text.h"

bool EnterDirectory(const std::string& path, std::string& why) {
  if (SetCurrentDirectoryW(WideOf(path).c_str())) return true;
  why = std::system_category().message(static_cast<int>(GetLastError()));
  // The system's messages end with a full stop and a line end.
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.'))
    why.pop_back();
  return false;
}
