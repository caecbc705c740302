// SPDX-License-Identifier: MIT
#include "host/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstring>
#include <optional>

#include "host/entry_path.h"
#include "host/posix/unlisted_names.h"

namespace {

// Whether the last name looked up lies in a directory that may be searched but not
// listed, where no spelling that was tried exists.
bool last_lookup_unlisted = false;

// The name that the last search found under its exact spelling, which the lookup of
// the same name that follows (the file being opened) takes without asking again:
// the walk that opens it checks the entry itself. Kept in place, not on the heap.
char found_exactly[256];
bool found_exactly_set = false;

void RememberFoundExactly(std::string_view name) {
  found_exactly_set = name.size() < sizeof found_exactly;
  if (found_exactly_set) {
    name.copy(found_exactly, name.size());
    found_exactly[name.size()] = 0;
  }
}

// Whether `name` is the one the last search found exactly; asked once only.
bool TakeFoundExactly(std::string_view name) {
  bool same = found_exactly_set && name == found_exactly;
  found_exactly_set = false;
  return same;
}

// The first entry of `directory`, in byte order, for which `matches` holds. The
// entries are read straight from the kernel into a buffer on the stack, not through
// a directory stream, whose 32 KiB buffer would come from the heap: a product's
// name is looked up while the 200 file area records fill the run's heap.
// The first entry of the open directory `handle`, which is closed.
template <typename Match>
std::optional<std::string> FirstMatchingEntryOf(int handle, Match matches) {
  std::optional<std::string> first;
  alignas(dirent64) char entries[4096];
  ssize_t filled;
  while ((filled = getdents64(handle, entries, sizeof entries)) > 0) {
    for (std::size_t at = 0; at < static_cast<std::size_t>(filled);) {
      unsigned short length;
      std::memcpy(&length, entries + at + offsetof(dirent64, d_reclen), sizeof length);
      const char* name = entries + at + offsetof(dirent64, d_name);
      std::string_view found = name;
      if (matches(name) && (!first || found < *first)) first = std::string(found);
      at += length;
    }
  }
  close(handle);
  return first;
}

// `refused` tells whether the directory may be searched but not listed.
template <typename Match>
std::optional<std::string> FirstMatchingEntry(const std::string& directory, Match matches,
                                              bool& refused) {
  int handle = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  refused = handle < 0 && errno == EACCES &&
            faccessat(AT_FDCWD, directory.c_str(), X_OK, AT_EACCESS) == 0;
  if (handle < 0) return std::nullopt;
  return FirstMatchingEntryOf(handle, matches);
}

bool EntryExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// In a directory that may not be listed, the only spellings that can be found are
// those tried by name: the all-upper and the all-lower one (the given one has been
// tried first).
std::optional<std::string> SpellingByName(const SplitName& split) {
  for (int (*change)(int) : {toupper, tolower}) {
    std::string entry = split.entry;
    for (char& c : entry)
      if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(change(c));
    if (EntryExists(split.prefix + entry)) return split.prefix + entry;
  }
  return std::nullopt;
}

}  // namespace

std::string HostNameOf(std::string_view name) {
  last_lookup_unlisted = false;
  std::string exact(name);
  if (TakeFoundExactly(name) || EntryExists(exact)) return exact;
  SplitName split = Split(name);
  if (split.entry.empty()) return exact;
  auto same_name = [&](const char* entry) { return strcasecmp(entry, split.entry.c_str()) == 0; };
  bool refused = false;
  if (auto found = FirstMatchingEntry(split.directory, same_name, refused))
    return split.prefix + *found;
  if (!refused) return exact;
  if (auto found = SpellingByName(split)) return *found;
  last_lookup_unlisted = true;
  return exact;
}

bool LastLookupUnlisted() { return last_lookup_unlisted; }

std::string StoredSpelling(int directory, const std::string& entry) {
  int handle = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return entry;
  // The exact spelling sorts before every other that matches it, once it is seen.
  bool exact = false;
  auto same_name = [&](const char* found) {
    exact = exact || entry == found;
    return strcasecmp(found, entry.c_str()) == 0;
  };
  std::optional<std::string> first = FirstMatchingEntryOf(handle, same_name);
  return exact || !first ? entry : *first;
}

bool FindFirstEntry(std::string_view pattern) {
  SplitName split = Split(pattern);
  if (split.entry.empty()) return false;
  if (split.entry.find_first_of("*?") == std::string::npos && EntryExists(std::string(pattern))) {
    RememberFoundExactly(pattern);
    return true;
  }
  auto matches = [&](const char* entry) {
    return fnmatch(split.entry.c_str(), entry, FNM_CASEFOLD | FNM_NOESCAPE) == 0;
  };
  bool refused = false;
  if (FirstMatchingEntry(split.directory, matches, refused)) return true;
  // A name in a directory that may not be listed may be there all the same: the
  // open that follows tries its spellings, and tells.
  return refused && split.entry.find_first_of("*?") == std::string::npos;
}
