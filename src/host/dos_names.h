// SPDX-License-Identifier: MIT
// The board's files come from a DOS system, where names match without regard to
// letter case. This host's file system tells case apart, so the fixed names of the
// run are looked up here: an entry of the exact spelling wins; otherwise the first
// entry (in byte order of the names) that matches it with ASCII letters compared
// without case; otherwise the name as given, which is the spelling a new file gets.
// Where the directory may be searched but not listed, the all-upper and the
// all-lower spelling are tried by name instead of the listing.
#pragma once

#include <string>
#include <string_view>

// The host path to use for the DOS file name `name` (relative to the current
// directory, or with a directory part before the last '/').
std::string HostNameOf(std::string_view name);

// The directory search: true when at least one entry of any kind (a file, a
// directory, a hidden file, a dangling symbolic link) matches `pattern`, where '*'
// and '?' in the last part of the name are wildcards and letters match without
// regard to case. Every error of the search gives false, but for a name without
// wildcards in a directory that may be searched and not listed (a POSIX mode such as
// 0311): there the name may exist, and opening it tells.
bool FindFirstEntry(std::string_view pattern);
