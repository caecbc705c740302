// SPDX-License-Identifier: MIT
// FileSummary: what the documents that describe a file say of it, apart from its
// fields: the listing of a file, each file a loss report read, the two sides of a
// comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "inspect/json_writer.h"

struct FileSummary {
  std::string path;
  std::string_view kind;  // the board's name for its kind: "TarvaCFG.Dat"
  std::string_view what;  // what such a file holds
  std::uintmax_t size;    // on disk
  std::string note;       // when the size is not the kind's: by how much, one line
};

// The summary's members, "file" (and "file_hex"), "kind", "what", "size" and
// "note", in the object being written.
void WriteFileMembers(JsonWriter& json, const FileSummary& file);
