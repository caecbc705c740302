// SPDX-License-Identifier: MIT
// The page's files are in an in-memory file system that tells case apart, as a
// POSIX one does; the names are matched as on the other hosts.
#include "host/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <optional>

#include "host/entry_path.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `pattern` against `name`, ASCII letters without regard to case; '*' stands for
// any run of characters and '?' for one, where `wildcards` says so.
bool Matches(std::string_view pattern, std::string_view name, bool wildcards) {
  if (pattern.empty()) return name.empty();
  if (wildcards && pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip)
      if (Matches(pattern.substr(1), name.substr(skip), wildcards)) return true;
    return false;
  }
  if (name.empty()) return false;
  bool one = (wildcards && pattern.front() == '?') || Lower(pattern.front()) == Lower(name.front());
  return one && Matches(pattern.substr(1), name.substr(1), wildcards);
}

// The first entry of `directory`, in byte order, that matches `pattern`.
std::optional<std::string> FirstMatchingEntry(const std::string& directory,
                                              std::string_view pattern, bool wildcards) {
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return std::nullopt;
  std::optional<std::string> first;
  while (const dirent* entry = readdir(stream)) {
    std::string_view found = entry->d_name;
    if (Matches(pattern, found, wildcards) && (!first || found < *first))
      first = std::string(found);
  }
  closedir(stream);
  return first;
}

bool EntryExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string HostNameOf(std::string_view name) {
  std::string exact(name);
  if (EntryExists(exact)) return exact;
  SplitName split = Split(name);
  if (split.entry.empty()) return exact;
  if (auto found = FirstMatchingEntry(split.directory, split.entry, false))
    return split.prefix + *found;
  return exact;
}

bool FindFirstEntry(std::string_view pattern) {
  SplitName split = Split(pattern);
  if (split.entry.empty()) return false;
  if (split.entry.find_first_of("*?") == std::string::npos && EntryExists(std::string(pattern)))
    return true;
  return FirstMatchingEntry(split.directory, split.entry, true).has_value();
}
