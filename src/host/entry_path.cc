// SPDX-License-Identifier: MIT
#include "host/entry_path.h"

// Prefix plus entry always gives back the name as passed.
SplitName Split(std::string_view name) {
  std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return {".", "", std::string(name)};
  // For "/A" the slash is at 0 and is kept, giving "/", not "".
  std::string directory(name.substr(0, slash == 0 ? 1 : slash));
  return {directory, std::string(name.substr(0, slash + 1)), std::string(name.substr(slash + 1))};
}
