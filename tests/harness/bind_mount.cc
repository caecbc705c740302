// SPDX-License-Identifier: MIT
#include "harness/bind_mount.h"

#include <sys/mount.h>

BindMount::BindMount(const std::filesystem::path& source, const std::filesystem::path& target)
    : target_(target) {
  done_ = mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

BindMount::~BindMount() {
  if (done_) umount2(target_.c_str(), MNT_DETACH);
}
