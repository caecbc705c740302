// SPDX-License-Identifier: MIT
// Inspecting one file: telling its kind, reading it as the run reads it, and
// listing its fields as text or as JSON. The file is only ever opened for reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inspect/file_kind.h"
#include "inspect/record_fields.h"

// Exit statuses of the inspector's listings, from the BSD sysexits codes that
// revertor also uses for a wrong argument.
inline constexpr int kInspected = 0;
inline constexpr int kUsageError = 64;   // a wrong argument
inline constexpr int kDataError = 65;    // a file of no kind, or of the wrong size for its kind
inline constexpr int kNoInput = 66;      // a file that is missing or cannot be read
inline constexpr int kOutputError = 74;  // the listing could not be written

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

// The file's name, kind, size and note as JSON members, for the documents that
// describe a file.
std::vector<std::pair<std::string_view, std::string>> FileJsonMembers(const std::string& path,
                                                                      const FileRead& file);

struct Inspection {
  int status = kInspected;
  std::string listing;  // when inspected: the listing, ending in a line end, or a JSON object
  std::string error;    // otherwise: why not, one line without its line end
};

// The listing of the file at `path`, which names a file of one of the five kinds.
// As JSON: the file's members, "error": null and its "sections".
Inspection InspectFile(const std::string& path, bool as_json);

// A file that could not be listed, in a JSON listing: its name, the members of a
// listed file as null, "error" (why, one line) and "status" (its exit status).
std::string FailedFileJson(const std::string& path, const Inspection& inspection);

// The document of a report that could not be made: {"format", "error"}.
std::string JsonErrorDocument(const std::string& error);
