// SPDX-License-Identifier: MIT
#include "harness/small_disk.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdio>
#include <vector>

// Mounts a tmpfs and keeps the result in `mounted_`, so that a refused mount does not throw and
// the destructor unmounts only what was mounted.
SmallDisk::SmallDisk(const std::filesystem::path& path) : path_(path) {
  mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=256k,mode=0755") == 0;
}

SmallDisk::~SmallDisk() {
  // Detaching takes the mount out of the tree even while a file on it is open.
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
}

void FillUp(const std::filesystem::path& directory, const char* filler) {
  std::FILE* out = std::fopen((directory / filler).c_str(), "wb");
  ASSERT_NE(out, nullptr);
  // Without a stdio buffer, a short count from fwrite shows at once that the disk is full.
  std::setvbuf(out, nullptr, _IONBF, 0);
  const std::vector<char> page(4096, 'F');
  while (std::fwrite(page.data(), 1, page.size(), out) == page.size()) {
  }
  std::fclose(out);
}
