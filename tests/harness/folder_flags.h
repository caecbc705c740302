// SPDX-License-Identifier: MIT
// A directory flag of chattr for one test. An append-only directory (+a) takes new
// names but never lets one go, so nothing in it can be renamed or removed; an
// immutable one (+i) takes no new name either, as a folder that this user may not
// write, while the files in it can still be rewritten. Setting a flag needs root
// and a file system that has it; a test checks done() and skips without.
#pragma once

#include <filesystem>

class FolderFlag {
 public:
  // Sets `flag` ('a' or 'i') on `directory` for the life of the object.
  FolderFlag(const std::filesystem::path& directory, char flag);
  ~FolderFlag();
  FolderFlag(const FolderFlag&) = delete;
  FolderFlag& operator=(const FolderFlag&) = delete;
  bool done() const { return done_; }

 private:
  std::filesystem::path directory_;
  char flag_;
  bool done_ = false;
};

class AppendOnly : public FolderFlag {
 public:
  explicit AppendOnly(const std::filesystem::path& directory) : FolderFlag(directory, 'a') {}
};

class Immutable : public FolderFlag {
 public:
  explicit Immutable(const std::filesystem::path& directory) : FolderFlag(directory, 'i') {}
};
