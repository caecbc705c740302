// SPDX-License-Identifier: MIT
// A FUSE file system of the test's own, mounted on an empty directory: it holds one
// regular file, `held`, with the owner the test names, and answers every request
// about it (its name, its status, the file system's status, an open) at once but
// not a read, as a FUSE program that stalls does. A process waiting for a read that
// the program has taken cannot even be killed; so that a test ends all the same,
// the connection is broken off 10 seconds after the first read was asked, or when
// the test ends, which fails the read. It speaks the kernel's FUSE protocol on
// /dev/fuse itself, from a thread of its own, so the test needs no FUSE library;
// mounting needs root.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

class StallingFuse {
 public:
  // Mounts on `directory`; on failure mounted() is false and why() says why.
  StallingFuse(const std::filesystem::path& directory, uid_t owner, std::size_t size);
  // Unmounts and breaks the connection off, which fails a read still waiting.
  ~StallingFuse();
  StallingFuse(const StallingFuse&) = delete;
  StallingFuse& operator=(const StallingFuse&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  // The file's path.
  std::filesystem::path held() const { return directory_ / "held"; }
  // Whether a file of it was opened, or a read asked of it.
  bool opened() const { return opened_; }
  bool read_asked() const { return read_asked_; }

 private:
  void Serve();

  std::filesystem::path directory_;
  uid_t owner_;
  std::size_t size_;
  int device_ = -1;
  bool mounted_ = false;
  std::string why_;
  std::atomic<bool> opened_{false};
  std::atomic<bool> read_asked_{false};
  std::atomic<bool> stopping_{false};
  std::thread server_;
};
