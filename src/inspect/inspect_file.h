// Inspecting one file: telling its kind, reading it whole, and listing its fields.
// The file is only ever opened for reading.
#pragma once

#include <string>

// Exit statuses of the inspector, from the BSD sysexits codes that revertor also
// uses for a wrong argument.
inline constexpr int kInspected = 0;
inline constexpr int kUsageError = 64;   // a wrong argument
inline constexpr int kDataError = 65;    // a file of no kind, or of the wrong size for its kind
inline constexpr int kNoInput = 66;      // a file that is missing or cannot be read
inline constexpr int kOutputError = 74;  // the listing could not be written

struct Inspection {
  int status = kInspected;
  std::string listing;  // when inspected: the listing, ending in a line end
  std::string error;    // otherwise: why not, one line without its line end
};

// The listing of the file at `path`, which names a file of one of the five kinds.
Inspection InspectFile(const std::string& path);
