// SPDX-License-Identifier: MIT
// Inspecting one file: telling its kind, reading it as the run reads it, and
// listing its fields as text or as JSON. The file is only ever opened for reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inspect/file_kind.h"
#include "inspect/file_summary.h"
#include "inspect/json_writer.h"
#include "inspect/record_fields.h"

// Exit statuses of the inspector's listings, from the BSD sysexits codes: besides
// the two it shares with revertor (host/exit_statuses.h: kUsageError for a wrong
// argument, kOutputError for a listing that could not be written), its own.
inline constexpr int kInspected = 0;
inline constexpr int kDataError = 65;  // a file of no kind, or of the wrong size for its kind
inline constexpr int kNoInput = 66;    // a file that is missing or cannot be read

// A file as the run reads it: its kind's size of bytes, those the file does not
// hold being zeros, and nothing after them.
struct FileRead {
  int status = kInspected;
  std::string error;  // otherwise: why not, "PATH: why", one line without its line end
  const FileKindInfo* kind = nullptr;
  std::uintmax_t size = 0;          // of the file on disk
  std::vector<std::uint8_t> bytes;  // kind->size of them
  std::string note;                 // when the size is not the kind's: by how much, one line
};

FileRead ReadFile(const std::string& path);

// What the documents that describe a file say of it (file_summary.h).
FileSummary SummaryOf(const std::string& path, const FileRead& file);

struct Inspection {
  int status = kInspected;
  std::string listing;  // when inspected as text: the listing, ending in a line end
  std::string error;    // otherwise: why not, one line without its line end
};

// The listing of the file at `path`, which names a file of one of the five kinds.
// With `json`, the listing is written there instead, as an object: the file's
// members, "error": null and its "sections"; a file that cannot be listed is one
// too, with its name, the members of a listed file as null, "error" (why, one line)
// and "status" (its exit status).
Inspection InspectFile(const std::string& path, JsonWriter* json);

// The document of a report that could not be made: {"format", "error"}.
std::string JsonErrorDocument(const std::string& error);
