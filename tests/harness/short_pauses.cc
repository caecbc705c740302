// SPDX-License-Identifier: MIT
#include "harness/short_pauses.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The library to preload; empty where the tests keep the real pauses.
const std::string& Library() {
  static const std::string library = [] {
    const char* named = std::getenv("REVERTOR_TEST_SHORT_PAUSES");
    if (named == nullptr || *named == '\0') return std::string();
    return fs::absolute(named).string();
  }();
  return library;
}

// The value that `entries` give `name`, or failing that the test's own; `given` is
// where `entries` give it, if they do.
std::string ValueOf(const std::vector<std::string>& entries, const std::string& name,
                    std::vector<std::string>::const_iterator& given) {
  const std::string prefix = name + "=";
  for (given = entries.begin(); given != entries.end(); ++given)
    if (given->compare(0, prefix.size(), prefix) == 0) return given->substr(prefix.size());
  const char* inherited = std::getenv(name.c_str());
  return inherited == nullptr ? std::string() : std::string(inherited);
}

// Sets `name` in `entries` to its value there (or the test's own) with `added`
// after it, parted by `separator`.
void Append(std::vector<std::string>& entries, const std::string& name, const std::string& added,
            char separator) {
  std::vector<std::string>::const_iterator given;
  std::string value = ValueOf(entries, name, given);
  if (!value.empty()) value += separator;
  value += added;
  if (given != entries.end()) entries.erase(given);
  entries.push_back(name + "=" + value);
}

}  // namespace

std::vector<std::string> WithPausesCutShort(std::vector<std::string> entries) {
  if (Library().empty()) return entries;
  Append(entries, "LD_PRELOAD", Library(), ':');
  Append(entries, "ASAN_OPTIONS", "verify_asan_link_order=0", ':');
  return entries;
}
