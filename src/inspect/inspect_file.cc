// SPDX-License-Identifier: MIT
#include "inspect/inspect_file.h"

#include "host/read_only_files.h"
#include "inspect/count_text.h"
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

FileSummary SummaryOf(const std::string& path, const FileRead& file) {
  return {path, file.kind->name, file.kind->what, file.size, file.note};
}

namespace {

void WriteFailedFile(JsonWriter& json, const std::string& path, const FileRead& file) {
  json.BeginObject();
  WriteName(json, "file", "file_hex", path);
  json.Member("kind").Null().Member("what").Null().Member("size").Null().Member("note").Null();
  json.Member("error").String(file.error).Member("status").Number(file.status);
  json.Member("sections").Null().EndObject();
}

}  // namespace

Inspection InspectFile(const std::string& path, JsonWriter* json) {
  FileRead file = ReadFile(path);
  if (file.status != kInspected) {
    if (json) WriteFailedFile(*json, path, file);
    return {file.status, "", file.error};
  }
  if (json) {
    json->BeginObject();
    WriteFileMembers(*json, SummaryOf(path, file));
    json->Member("error").Null().Member("status").Number(kInspected);
    json->Member("sections").BeginArray();
    for (const Section& section : file.kind->sections(file.bytes)) WriteSection(*json, section);
    json->EndArray().EndObject();
    return {kInspected, "", ""};
  }
  std::string heading = HeadingOf(path, file) + "\n";
  if (!file.note.empty()) heading += file.note + "\n";
  return {kInspected, heading + ListingText(file.kind->lead, file.kind->sections(file.bytes)), ""};
}

std::string JsonErrorDocument(const std::string& error) {
  std::string document;
  JsonWriter json(document);
  json.BeginObject().Member("format").String(kJsonFormat).Member("error").String(error);
  json.EndObject();
  return document + "\n";
}
