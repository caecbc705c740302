// SPDX-License-Identifier: MIT
// Makes a directory the current one for the life of the object, as the run has it.
#pragma once

#include <filesystem>

class InsideDir {
 public:
  explicit InsideDir(const std::filesystem::path& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~InsideDir() { std::filesystem::current_path(previous_); }
  InsideDir(const InsideDir&) = delete;
  InsideDir& operator=(const InsideDir&) = delete;

 private:
  std::filesystem::path previous_;
};
