// SPDX-License-Identifier: MIT
// An append-only directory (chattr +a) for one test: it takes new names but never
// lets one go, so nothing in it can be renamed or removed. Setting the flag needs
// root and a file system that has it; a test checks done() and skips without.
#pragma once

#include <filesystem>

class AppendOnly {
 public:
  // Makes `directory` append-only for the life of the object.
  explicit AppendOnly(const std::filesystem::path& directory);
  ~AppendOnly();
  AppendOnly(const AppendOnly&) = delete;
  AppendOnly& operator=(const AppendOnly&) = delete;
  bool done() const { return done_; }

 private:
  std::filesystem::path directory_;
  bool done_ = false;
};
