// SPDX-License-Identifier: MIT
#include "harness/directory_state.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

// Takes a snapshot of a directory and compares two of them. StateOf reads the entries of one
// level, without going into subdirectories, and keys them by file name. UnexpectedChanges then
// walks two such maps, one taken before a run and one after it, and writes a line per difference.
DirectoryState StateOf(const std::filesystem::path& directory) {
  DirectoryState state;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    struct stat info;
    // lstat describes a link itself rather than its target; an entry it cannot read, such as one
    // gone since the listing, is left out.
    if (lstat(entry.path().c_str(), &info) != 0) continue;
    EntryState& e = state[entry.path().filename().string()];
    e.mode = info.st_mode;
    e.modified_ns =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    e.inode = info.st_ino;
    if (S_ISREG(info.st_mode)) {
      e.kind = "file";
      std::ifstream in(entry.path(), std::ios::binary);
      e.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (S_ISDIR(info.st_mode)) {
      e.kind = "directory";
    } else if (S_ISLNK(info.st_mode)) {
      e.kind = "link";
      e.content = std::filesystem::read_symlink(entry.path()).string();
    } else {
      e.kind = "other";
    }
  }
  return state;
}

std::string UnexpectedChanges(const DirectoryState& before, const DirectoryState& after,
                              const std::vector<std::string>& written) {
  auto is_written = [&](const std::string& name) {
    return std::find(written.begin(), written.end(), name) != written.end();
  };
  std::ostringstream out;
  for (const std::string& name : written)
    if (!after.count(name)) out << name << ": expected to be written, but absent\n";
  for (const auto& [name, was] : before) {
    // A written entry may change in every way, so only its presence is checked, above.
    if (is_written(name)) continue;
    auto now = after.find(name);
    if (now == after.end()) {
      out << name << ": removed\n";
      continue;
    }
    const EntryState& is = now->second;
    // The checks are independent: a file replaced by one of other content gives a line for the
    // content and another for the inode.
    if (is.kind != was.kind) out << name << ": was a " << was.kind << ", now a " << is.kind << "\n";
    if (is.content != was.content)
      out << name << ": content changed (" << was.content.size() << " bytes before, "
          << is.content.size() << " after)\n";
    if (is.mode != was.mode) out << name << ": mode changed\n";
    if (is.modified_ns != was.modified_ns) out << name << ": modification time changed\n";
    if (is.inode != was.inode) out << name << ": replaced by another file\n";
  }
  for (const auto& [name, is] : after)
    if (!before.count(name) && !is_written(name))
      out << name << ": appeared (a " << is.kind << ")\n";
  return out.str();
}
