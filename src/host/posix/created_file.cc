// SPDX-License-Identifier: MIT
#include "host/posix/created_file.h"

#include <cstddef>

namespace {

// As many files as the run could need to create at once, and more.
constexpr std::size_t kMostCreatedAtOnce = 8;

struct Slot {
  const DosFile* owner = nullptr;
  CreatedFile record;
};

Slot slots[kMostCreatedAtOnce];

}  // namespace

CreatedFile* ClaimCreatedFile(const DosFile& file) {
  ReleaseCreatedFile(file);
  for (Slot& slot : slots) {
    if (slot.owner != nullptr) continue;
    slot.owner = &file;
    return &slot.record;
  }
  return nullptr;
}

CreatedFile* CreatedFileOf(const DosFile& file) {
  for (Slot& slot : slots)
    if (slot.owner == &file) return &slot.record;
  return nullptr;
}

void ReleaseCreatedFile(const DosFile& file) {
  for (Slot& slot : slots) {
    if (slot.owner != &file) continue;
    slot.owner = nullptr;
    slot.record = CreatedFile{};
  }
}
