// SPDX-License-Identifier: MIT
#include "harness/folder_flags.h"

#include <cstdlib>
#include <string>

namespace {

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

FolderFlag::FolderFlag(const std::filesystem::path& directory, char flag)
    : directory_(directory), flag_(flag) {
  std::string command = std::string("chattr +") + flag_ + " " + Quoted(directory) + " 2>/dev/null";
  // A non-zero exit, as without root or on a file system lacking the flag, leaves done_ false, and
  // the destructor then has no flag to take off.
  done_ = std::system(command.c_str()) == 0;
}

FolderFlag::~FolderFlag() {
  if (done_)
    (void)!std::system((std::string("chattr -") + flag_ + " " + Quoted(directory_)).c_str());
}
