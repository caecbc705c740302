// SPDX-License-Identifier: MIT
// What a board file looked like when a run was started, to tell later whether its
// content has changed since: whether it is there, its size, its modification and
// status-change times, its identity (device and file number), and the bytes the run
// reads of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct EntryStamp {
  bool present = false;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds (Windows: 100 ns units) of the host's clock
  std::int64_t changed = 0;   // status change; the creation time on Windows
  std::uint64_t device = 0;
  std::uint64_t identity = 0;
  std::vector<std::uint8_t> bytes;  // at most the span asked for; only of a plain file
};

// The stamp of the DOS name `name` in the current directory, found as the run finds
// it (without regard to case), with at most `span` of its first bytes. The file is
// opened for reading only, and not at all when it is no plain file.
EntryStamp StampOf(std::string_view name, std::size_t span);
