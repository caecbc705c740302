// SPDX-License-Identifier: MIT
#include "host/working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

bool EnterDirectory(const std::string& path, std::string& why) {
  if (chdir(path.c_str()) == 0) return true;
  why = std::strerror(errno);
  return false;
}
