// SPDX-License-Identifier: MIT
// A small file system (tmpfs of 256 KiB) mounted for one test, and a way to fill it.
// Mounting needs CAP_SYS_ADMIN; a test without it checks mounted() and skips.
#pragma once

#include <filesystem>

// Mounted on `path` for the life of the object, and taken away again.
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& path);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

// Writes `filler` in `directory` until the file system takes no more.
void FillUp(const std::filesystem::path& directory, const char* filler);
