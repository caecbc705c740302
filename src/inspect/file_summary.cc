// SPDX-License-Identifier: MIT
#include "inspect/file_summary.h"

#include "inspect/name_text.h"

// The caller begins and ends the object, so InspectFile can add "error", "status" and "sections"
// after these members.
void WriteFileMembers(JsonWriter& json, const FileSummary& file) {
  WriteName(json, "file", "file_hex", file.path);
  json.Member("kind").String(file.kind).Member("what").String(file.what);
  json.Member("size").Count(file.size).Member("note");
  json.StringOrNull(file.note);
}
