// SPDX-License-Identifier: MIT
#include "inspect/inspect_file.h"

#include "host/read_only_files.h"
#include "inspect/count_text.h"
#include "inspect/json_text.h"
#include "inspect/name_text.h"

namespace {

FileRead Failed(int status, const std::string& path, const std::string& why) {
  FileRead file;
  file.status = status;
  file.error = path + ": " + why;
  return file;
}

// By how much a file told by its name differs from its kind's size.
std::string NoteOnSize(std::uintmax_t size, const FileKindInfo& kind) {
  if (size > kind.size)
    return "note: " + Bytes(size - kind.size) + " more than the " + std::to_string(kind.size) +
           " of a whole " + std::string(kind.name) + "; the run does not read " +
           (size - kind.size == 1 ? "it" : "them");
  return "note: " + Bytes(kind.size - size) + " fewer than the " + std::to_string(kind.size) +
         " of a whole " + std::string(kind.name) + "; the run reads " +
         (kind.size - size == 1 ? "it" : "them") + " as zeros";
}

// The file already opened at `path`: its kind, then its bytes as the run reads them.
FileRead ReadOpenedFile(const std::string& path, ReadOnlyFile& opened) {
  if (opened.kind == EntryKind::kDirectory) return Failed(kNoInput, path, "is a directory");
  if (opened.kind != EntryKind::kRegular) return Failed(kNoInput, path, "is not a regular file");

  std::string why;
  const FileKindInfo* kind = KindOfFile(LastPartOf(path), opened.size, why);
  if (kind == nullptr) return Failed(kDataError, path, why);

  FileRead file;
  file.kind = kind;
  file.size = opened.size;
  // A zeroed buffer, read as far as the file goes, as the run reads its inputs.
  file.bytes.assign(kind->size, 0);
  std::ptrdiff_t count = ReadFromStart(opened, file.bytes);
  if (count < 0) return Failed(kNoInput, path, opened.why);
  std::uintmax_t expected = opened.size < kind->size ? opened.size : kind->size;
  if (static_cast<std::uintmax_t>(count) != expected)
    return Failed(kNoInput, path, "cannot be read whole");
  if (opened.size != kind->size) file.note = NoteOnSize(opened.size, *kind);
  return file;
}

// "PATH: legacy configuration record (Config.Bbs), 9711 bytes"
std::string HeadingOf(const std::string& path, const FileRead& file) {
  return ShownName(path) + ": " + std::string(file.kind->what) + " (" +
         std::string(file.kind->name) + "), " + std::to_string(file.size) + " bytes";
}

}  // namespace

// The kind is told from the file that was opened, not from its name before: a
// FIFO put in its place in between is opened without waiting, and refused.
FileRead ReadFile(const std::string& path) {
  ReadOnlyFile opened = OpenReadOnly(path);
  if (opened.handle == -1) return Failed(kNoInput, path, opened.why);
  FileRead file = ReadOpenedFile(path, opened);
  CloseReadOnly(opened);
  return file;
}

std::vector<std::pair<std::string_view, std::string>> FileJsonMembers(const std::string& path,
                                                                      const FileRead& file) {
  std::vector<std::pair<std::string_view, std::string>> members;
  AddJsonName(members, "file", "file_hex", path);
  members.insert(members.end(), {{"kind", JsonString(file.kind->name)},
                                 {"what", JsonString(file.kind->what)},
                                 {"size", JsonCount(file.size)},
                                 {"note", file.note.empty() ? kJsonNull : JsonString(file.note)}});
  return members;
}

Inspection InspectFile(const std::string& path, bool as_json) {
  FileRead file = ReadFile(path);
  if (file.status != kInspected) return {file.status, "", file.error};
  if (as_json) {
    auto members = FileJsonMembers(path, file);
    members.push_back({"error", kJsonNull});
    members.push_back({"status", JsonNumber(kInspected)});
    // The sections, most of the document, are written into it in place, after the
    // other members, which leave the object open for them.
    std::string json = JsonObject(members);
    json.back() = ',';
    json += "\"sections\":[";
    bool first = true;
    for (const Section& section : file.kind->sections(file.bytes)) {
      if (!first) json += ',';
      first = false;
      AppendSectionJson(json, section);
    }
    json += "]}";
    return {kInspected, std::move(json), ""};
  }
  std::string heading = HeadingOf(path, file) + "\n";
  if (!file.note.empty()) heading += file.note + "\n";
  return {kInspected, heading + ListingText(file.kind->lead, file.kind->sections(file.bytes)), ""};
}

std::string FailedFileJson(const std::string& path, const Inspection& inspection) {
  std::vector<std::pair<std::string_view, std::string>> members;
  AddJsonName(members, "file", "file_hex", path);
  members.insert(members.end(), {{"kind", kJsonNull},
                                 {"what", kJsonNull},
                                 {"size", kJsonNull},
                                 {"note", kJsonNull},
                                 {"error", JsonString(inspection.error)},
                                 {"status", JsonNumber(inspection.status)},
                                 {"sections", kJsonNull}});
  return JsonObject(members);
}

std::string JsonErrorDocument(const std::string& error) {
  return JsonObject({{"format", JsonString(kJsonFormat)}, {"error", JsonString(error)}}) + "\n";
}
