// SPDX-License-Identifier: MIT
#include "harness/child_environment.h"

#include <algorithm>
#include <string_view>

// Turns inherited variables and a test's own settings into owned strings, then into the pointer
// array a child process is started with; the strings must be complete first, since the pointers
// lead into them.
extern char** environ;

namespace {

// Cuts at the first '=', so "A=b=c" gives "A", and text without one is its own name.
std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& dropped,
                                          const std::vector<std::string>& entries) {
  std::vector<std::string_view> replaced(dropped.begin(), dropped.end());
  for (const std::string& entry : entries) replaced.push_back(NameOf(entry));
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::find(replaced.begin(), replaced.end(), NameOf(*e)) == replaced.end())
      env.emplace_back(*e);
  env.insert(env.end(), entries.begin(), entries.end());
  return env;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}
