// SPDX-License-Identifier: MIT
#include "harness/append_only.h"

#include <cstdlib>
#include <string>

namespace {

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

AppendOnly::AppendOnly(const std::filesystem::path& directory) : directory_(directory) {
  done_ = std::system(("chattr +a " + Quoted(directory) + " 2>/dev/null").c_str()) == 0;
}

AppendOnly::~AppendOnly() {
  if (done_) (void)!std::system(("chattr -a " + Quoted(directory_)).c_str());
}
