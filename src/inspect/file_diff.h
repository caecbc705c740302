// Comparing two files of the same kind field by field, as `revertor-inspect --diff`
// does: each file is read as the run reads it and taken into its fields, and every
// field whose value differs is reported with its offset, its name (and for a table,
// the entry's number) and the two values.
#pragma once

#include <string>

// Exit statuses of a comparison and of the losses, as diff gives them.
inline constexpr int kSame = 0;
inline constexpr int kDiffers = 1;
inline constexpr int kTrouble = 2;

struct Comparison {
  int status = kSame;
  std::string output;  // the report, ending in a line end, or one JSON document
  std::string error;   // when status is kTrouble: which file and why, one line
};

Comparison CompareFiles(const std::string& a, const std::string& b, bool as_json);
