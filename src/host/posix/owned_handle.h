// SPDX-License-Identifier: MIT
// OwnedHandle: a file descriptor that closes itself when it goes out of scope or
// is given another, so a routine with many ways out cannot leak one. Moved, never
// copied; release() hands the descriptor on to a caller that keeps it open.
#pragma once

#include <unistd.h>

class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(int handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) Reset(other.release());
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Reset(); }

  int get() const { return handle_; }
  bool valid() const { return handle_ >= 0; }
  int release() {
    int handle = handle_;
    handle_ = -1;
    return handle;
  }
  // A successful close leaves errno as it was, so a failure found just before is
  // still there to be reported.
  void Reset(int handle = -1) {
    if (handle_ >= 0) close(handle_);
    handle_ = handle;
  }

 private:
  int handle_ = -1;
};
