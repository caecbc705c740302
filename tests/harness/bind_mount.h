// SPDX-License-Identifier: MIT
// A file or directory mounted over another (a bind mount) for one test: a rename
// cannot replace the name it is mounted on (EBUSY). Mounting needs CAP_SYS_ADMIN; a
// test checks done() and skips without.
#pragma once

#include <filesystem>

class BindMount {
 public:
  // Mounts `source` on `target` for the life of the object.
  BindMount(const std::filesystem::path& source, const std::filesystem::path& target);
  ~BindMount();
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool done() const { return done_; }

 private:
  std::filesystem::path target_;
  bool done_ = false;
};
