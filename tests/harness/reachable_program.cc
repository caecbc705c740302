// SPDX-License-Identifier: MIT
#include "harness/reachable_program.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool OthersMayReach(const fs::path& program) {
  // The path is made absolute so that the walk up ends at the root. One folder without execute
  // permission for others is enough to stop them, whatever the folders below it allow.
  for (fs::path folder = fs::absolute(program).parent_path();; folder = folder.parent_path()) {
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
    if (folder == folder.root_path()) return true;
  }
}

// The copies of this process, in one directory removed when the process ends.
class Copies {
 public:
  ~Copies() {
    // With an error_code, remove_all reports failure without throwing out of the destructor.
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  std::string Of(const std::string& program) {
    auto found = copies_.find(program);
    if (found != copies_.end()) return found->second;
    if (folder_.empty()) {
      std::string pattern = (fs::temp_directory_path() / "revertor-programs-XXXXXX").string();
      // mkdtemp writes the name it chose over the X's in `pattern`, so folder_ can be set only
      // afterwards.
      if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder for the programs' copies");
      folder_ = pattern;
      // mkdtemp makes the folder for its owner alone; others need execute permission on it to
      // reach the copies.
      fs::permissions(folder_, fs::perms(0755));
    }
    // One folder per program, so two programs of one name cannot meet.
    fs::path into = folder_ / std::to_string(copies_.size());
    fs::create_directory(into);
    // Set explicitly because the umask may have taken bits away when the folder was made.
    fs::permissions(into, fs::perms(0755));
    fs::path copy = into / fs::path(program).filename();
    fs::copy_file(program, copy);
    fs::permissions(copy, fs::perms(0755));
    return copies_[program] = copy.string();
  }

 private:
  fs::path folder_;
  std::map<std::string, std::string> copies_;
};

}  // namespace

std::string ReachableByOthers(const std::string& program) {
  // A name without a slash is looked up through PATH, so it has no folder to check here.
  if (program.find('/') == std::string::npos || OthersMayReach(program)) return program;
  static Copies copies;
  return copies.Of(program);
}

std::vector<std::string> WithReachablePreload(std::vector<std::string> entries) {
  const std::string preload = "LD_PRELOAD=";
  for (std::string& entry : entries) {
    if (!entry.starts_with(preload)) continue;
    // The libraries are parted by colons.
    std::string libraries = entry.substr(preload.size());
    entry = preload;
    // The <= lets an empty last piece through, which keeps a trailing colon. For "a.so:b.so",
    // start goes 0, 5, 10 and the loop ends, as 10 is past the size of 9.
    for (std::size_t start = 0; start <= libraries.size();) {
      std::size_t end = std::min(libraries.find(':', start), libraries.size());
      if (start > 0) entry += ':';
      entry += ReachableByOthers(libraries.substr(start, end - start));
      start = end + 1;
    }
  }
  return entries;
}
