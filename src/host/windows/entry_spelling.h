// SPDX-License-Identifier: MIT
// Which entry of its folder a name of the run refers to. A folder on Windows may
// tell letter case apart (one marked case-sensitive, a share from another system,
// or a Unix folder under Wine), and then hold two spellings of one name, such as
// Varnolek.Ctl and varnolek.ctl. The name is matched as on every host: the entry of
// the exact spelling wins; otherwise the first entry, in byte order of the names,
// that matches it with ASCII letters compared without case; otherwise the name as
// given, which is the spelling a new file gets.
#pragma once

#include <string>
#include <string_view>

struct EntrySpelling {
  std::string path;              // the folder part as given and the entry's own spelling
  bool other_spellings = false;  // another entry of the folder differs from it only in case
};

EntrySpelling SpellingOf(std::string_view name);
