// SPDX-License-Identifier: MIT
#include "harness/injected_calls.h"

#include <cstdlib>

std::vector<std::string> InjectedBy(const std::string& injection) {
  // "renameat:error=EPERM:when=1" gives "renameat"; without a colon, find returns npos and substr
  // keeps the whole text.
  std::string call = injection.substr(0, injection.find(':'));
  return {"strace", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e", "inject=" + injection};
}

bool StraceIsThere() { return std::system("strace -V >/dev/null 2>&1") == 0; }
