// SPDX-License-Identifier: MIT
// Names that the directory listing alone tells. In a directory that may be searched
// but not listed (mode 0311, say), a name can be found only by trying its spellings
// one by one, so when none of them exists the run cannot tell whether the file is
// missing or spelt otherwise. On a file system that matches names without regard to
// case (FAT), any spelling finds a file, and only the listing tells the one it has.
#pragma once

#include <string>

// Whether the last HostNameOf found no spelling of its name in a directory that
// may not be listed; the name it gave back is then the given one.
bool LastLookupUnlisted();

// The spelling under which the directory `directory` (an O_PATH handle) holds the
// entry that `entry` finds: `entry` itself when the listing has it (or cannot be
// read), otherwise the first entry in byte order that matches it without regard to
// case.
std::string StoredSpelling(int directory, const std::string& entry);
