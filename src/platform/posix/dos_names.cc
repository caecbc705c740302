#include "platform/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <optional>

namespace {

struct SplitName {
  std::string directory;  // "." for the current one
  std::string prefix;     // what goes before the entry name in a host path
  std::string entry;
};

SplitName Split(std::string_view name) {
  std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return {".", "", std::string(name)};
  std::string directory(name.substr(0, slash == 0 ? 1 : slash));
  return {directory, std::string(name.substr(0, slash + 1)), std::string(name.substr(slash + 1))};
}

// The first entry of `directory`, in byte order, for which `matches` holds. The
// entries are read straight from the kernel into a buffer on the stack, not through
// a directory stream, whose 32 KiB buffer would come from the heap: a product's
// name is looked up while the 200 file area records fill the run's heap.
template <typename Match>
std::optional<std::string> FirstMatchingEntry(const std::string& directory, Match matches) {
  int handle = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return std::nullopt;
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
  auto same_name = [&](const char* entry) { return strcasecmp(entry, split.entry.c_str()) == 0; };
  if (auto found = FirstMatchingEntry(split.directory, same_name)) return split.prefix + *found;
  return exact;
}

bool FindFirstEntry(std::string_view pattern) {
  SplitName split = Split(pattern);
  if (split.entry.empty()) return false;
  if (split.entry.find_first_of("*?") == std::string::npos && EntryExists(std::string(pattern)))
    return true;
  auto matches = [&](const char* entry) {
    return fnmatch(split.entry.c_str(), entry, FNM_CASEFOLD | FNM_NOESCAPE) == 0;
  };
  return FirstMatchingEntry(split.directory, matches).has_value();
}
