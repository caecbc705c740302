#include "platform/dos_names.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

// Windows itself matches names without regard to case, so the name as given is the
// host path.
std::string HostNameOf(std::string_view name) { return std::string(name); }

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
