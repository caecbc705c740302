// SPDX-License-Identifier: MIT
#include "host/dos_names.h"

#include <windows.h>

#include "host/windows/entry_spelling.h"
#include "host/windows/wide_text.h"

namespace {

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t at = 0; at < a.size(); ++at) {
    unsigned char x = static_cast<unsigned char>(a[at]);
    unsigned char y = static_cast<unsigned char>(b[at]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

EntrySpelling SpellingOf(std::string_view name) {
  std::size_t slash = name.find_last_of("/\\");
  std::string_view prefix = slash == std::string_view::npos ? "" : name.substr(0, slash + 1);
  std::string_view entry = name.substr(prefix.size());
  EntrySpelling spelling{std::string(name), false};
  if (entry.empty()) return spelling;

  // Every entry of the folder is looked at: the system's own search matches without
  // case, and in a folder that tells case apart it would find only one spelling.
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(WideOf(std::string(prefix) + "*").c_str(), FindExInfoBasic,
                                   &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return spelling;
  bool exact = false;
  int matching = 0;
  std::string first;
  do {
    std::string spelled = Utf8Of(found.cFileName);
    if (!SameWithoutCase(spelled, entry)) continue;
    ++matching;
    if (spelled == entry) exact = true;
    if (first.empty() || spelled < first) first = spelled;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  if (!exact && !first.empty()) spelling.path = std::string(prefix) + first;
  spelling.other_spellings = matching > 1;
  return spelling;
}

std::string HostNameOf(std::string_view name) { return SpellingOf(name).path; }

// The system's own directory search, which finds entries of every kind (hidden and
// system files and directories too) and knows the '*' and '?' wildcards.
bool FindFirstEntry(std::string_view pattern) {
  if (pattern.empty() || pattern.back() == '/' || pattern.back() == '\\') return false;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WideOf(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}
