// SPDX-License-Identifier: MIT
// What a directory holds, entry by entry, so a test can tell which files a run
// wrote and that every other entry stayed exactly as it was.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct EntryState {
  std::string kind;     // "file", "directory", "link" or "other"
  std::string content;  // a file's bytes, a link's target
  mode_t mode = 0;
  long long modified_ns = 0;  // modification time of the entry itself
  ino_t inode = 0;
};

using DirectoryState = std::map<std::string, EntryState>;

DirectoryState StateOf(const std::filesystem::path& directory);

// Empty when `after` is `before` except for the entries named in `written`, which
// must be in `after`; otherwise a line for each entry that appeared, went or changed.
std::string UnexpectedChanges(const DirectoryState& before, const DirectoryState& after,
                              const std::vector<std::string>& written = {});
