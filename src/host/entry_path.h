// SPDX-License-Identifier: MIT
// A path cut at its last '/' into the directory whose entries are searched and the
// entry looked for, for the hosts whose paths are separated by '/'.
#pragma once

#include <string>
#include <string_view>

struct SplitName {
  std::string directory;  // "." for the current one
  std::string prefix;     // what goes before the entry name in a host path
  std::string entry;
};

SplitName Split(std::string_view name);
