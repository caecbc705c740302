// SPDX-License-Identifier: MIT
#include "inspect/file_kind.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "inspect/count_text.h"
#include "inspect/general_losses.h"
#include "inspect/general_sections.h"
#include "inspect/table_losses.h"
#include "inspect/table_sections.h"
#include "rules/board_files.h"
#include "rules/input_records.h"
#include "rules/legacy_layout.h"

namespace {

// A kind of file, named as the board's files name it.
constexpr FileKindInfo KindOf(BoardFile file, std::size_t size, std::string_view what,
                              std::string_view lead,
                              std::vector<Section> (*sections)(std::span<const std::uint8_t>),
                              void (*losses)(std::span<const std::uint8_t>, LossList&)) {
  // Every use but kWritten counts as read by the run, which lets KindOfFile accept such a file by
  // name at any size.
  return {file,
          BoardFileOf(file).shown,
          size,
          what,
          BoardFileOf(file).use != BoardFileUse::kWritten,
          lead,
          sections,
          losses};
}

// The one section of an input file. Each section is moved in: a list of them in
// braces would copy every entry.
template <Section (*kSection)(std::span<const std::uint8_t>)>
std::vector<Section> OneSection(std::span<const std::uint8_t> bytes) {
  std::vector<Section> sections;
  sections.push_back(kSection(bytes));
  return sections;
}

// Needs a buffer of the whole record: GeneralBlockSection takes its subspan without a length
// check. The order here is the order in which the sections are listed.
std::vector<Section> LegacyRecordSections(std::span<const std::uint8_t> config) {
  std::vector<Section> sections;
  sections.push_back(GeneralBlockSection(config));
  sections.push_back(EventTableSection(config));
  sections.push_back(MessageAreaTableSection(config));
  return sections;
}

// Config.Bbs is what the run writes, not what it reads.
void NothingLost(std::span<const std::uint8_t>, LossList&) {}

constexpr char kReadFromEachRecord[] = "The fields the conversion reads from each record.";

// The first entry has two further roles: InfoOf falls back on it, and KindOfFile puts a blank
// instead of a comma before its name. Sizes are those of whole files, a record's size times its
// count where there are several.
constexpr FileKindInfo kFileKinds[] = {
    KindOf(BoardFile::kGeneralSettings, kGeneralRecordSize, "general settings",
           "Read by the conversion, each into the Config.Bbs field TO; no other byte is read.",
           OneSection<GeneralRecordSection>, GeneralSettingsLosses),
    KindOf(BoardFile::kMessageAreas, MessageAreaRecord::Count* MessageAreaRecord::Size,
           "message areas", kReadFromEachRecord, OneSection<MessageAreaRecordsSection>,
           MessageAreaLosses),
    KindOf(BoardFile::kEvents, EventRecord::Count* EventRecord::Size, "events", kReadFromEachRecord,
           OneSection<EventRecordsSection>, EventLosses),
    KindOf(BoardFile::kFileAreas, FileAreaRecord::Count* FileAreaRecord::Size, "file areas",
           "The fields the file area list reads from each record.",
           OneSection<FileAreaRecordsSection>, FileAreaLosses),
    KindOf(BoardFile::kLegacy, kLegacyRecordSize, "legacy configuration record", "",
           LegacyRecordSections, NothingLost),
};

// A file whose name is none of the five is told by its size alone.
constexpr bool SizesDiffer() {
  // Entries are compared by address, so that an entry is not held against itself.
  for (const FileKindInfo& a : kFileKinds)
    for (const FileKindInfo& b : kFileKinds)
      if (&a != &b && a.size == b.size) return false;
  return true;
}
// A new kind with a size already in the table stops the build; otherwise the search by size in
// KindOfFile would return whichever came first.
static_assert(SizesDiffer());

bool SameName(std::string_view a, std::string_view b) {
  // Given both ends, std::equal is false for names of different length, so a mere prefix does not
  // match. The unsigned char parameters matter because std::tolower is undefined for the negative
  // values a plain char can hold.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

const FileKindInfo* KindOfFile(std::string_view file_name, std::uintmax_t size,
                               std::string& error) {
  for (const FileKindInfo& kind : kFileKinds) {
    if (!SameName(file_name, kind.name)) continue;
    // Once a name matches, the other kinds' sizes are not tried. Only Config.Bbs can get past this
    // line: one of 9710 bytes instead of 9711 is refused, while a short events file is still taken
    // as events.
    if (size == kind.size || kind.read_by_the_run) return &kind;
    error = "has " + Bytes(size) + ", but " + std::string(kind.name) + " (" +
            std::string(kind.what) + ") has " + Bytes(kind.size);
    return nullptr;
  }
  for (const FileKindInfo& kind : kFileKinds)
    if (size == kind.size) return &kind;
  error = "is none of";
  for (const FileKindInfo& kind : kFileKinds)
    error += std::string(&kind == kFileKinds ? " " : ", ") + std::string(kind.name);
  error += " by its name, nor by its size (" + Bytes(size) + ")";
  return nullptr;
}

// A value without an entry in the table gets the general settings entry, with no sign of the
// mismatch. The reference is to the static table and stays valid.
const FileKindInfo& InfoOf(BoardFile file) {
  for (const FileKindInfo& info : kFileKinds)
    if (info.file == file) return info;
  return kFileKinds[0];
}
