// SPDX-License-Identifier: MIT
// What a report of the inspector gives back (what the conversion of a board loses,
// what differs between two files): its exit status, as diff gives it, and the
// report or why there is none.
#pragma once

#include <string>

inline constexpr int kSame = 0;     // nothing lost, or the same
inline constexpr int kDiffers = 1;  // something lost, or different
inline constexpr int kTrouble = 2;  // a file cannot be read or compared

struct ReportResult {
  int status = kSame;
  std::string output;  // the report, ending in a line end, or one JSON document
  std::string error;   // when status is kTrouble: which file and why, one line
};
