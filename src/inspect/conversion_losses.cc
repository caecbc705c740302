#include "inspect/conversion_losses.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "convert/events.h"
#include "convert/file_area_list.h"
#include "convert/input_records.h"
#include "convert/legacy_layout.h"
#include "convert/message_areas.h"
#include "inspect/aligned_rows.h"
#include "inspect/control_file_losses.h"
#include "inspect/field_text.h"
#include "inspect/general_losses.h"
#include "inspect/inspect_file.h"
#include "inspect/json_text.h"
#include "inspect/losses.h"
#include "inspect/time_date_losses.h"
#include "platform/dos_names.h"
#include "support/counted_text.h"
#include "support/little_endian.h"

namespace fs = std::filesystem;

namespace {

// One of the board's four input files as the run looks for it.
struct Input {
  FileKind kind;
  bool needed;  // the run converts nothing without it
};

constexpr Input kInputs[] = {{FileKind::kGeneralSettings, true},
                             {FileKind::kMessageAreas, true},
                             {FileKind::kEvents, false},
                             {FileKind::kFileAreas, false}};

std::string Bytes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// A text of the run (a CountedText) as a value.
FieldValue ValueOf(const CountedText& text) {
  FieldValue value{ValueForm::kText};
  value.length = text.length;
  value.bytes.assign(text.chars.begin(), text.chars.begin() + text.length);
  value.limit = text.length;
  return value;
}

void MessageAreaLosses(const FileRead& file, LossList& losses) {
  namespace R = MessageAreaRecord;
  namespace E = LegacyMessageAreaEntry;
  ReadStretches read;
  read.Add(R::Name, 1 + R::NameCapacity);
  for (const MessageAreaCopy& c : kMessageAreaBytes) read.Add(c.source, 1);
  read.Add(R::Groups, R::GroupCount * AreaGroup::Size);

  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t at = R::Size * (number - 1);
    auto record = std::span<const std::uint8_t>(file.bytes).subspan(at).first<R::Size>();
    std::array<std::uint8_t, kMessageAreaEntrySize> entry{};
    StoreMessageAreaEntry(record, entry);
    FieldValue kept = TextAt(entry, E::Name, E::NameCapacity, TextLimit::kCapacity);
    std::uint8_t length = GetByte(record, R::Name);
    if (length > R::NameCapacity)
      losses.Add({"text-over-capacity", number, at + R::Name, "Name",
                  "length byte above the field's capacity of " + std::to_string(R::NameCapacity),
                  TextAt(record, R::Name, R::NameCapacity, TextLimit::kCapacity), "Name", kept,
                  R::NameCapacity});
    else if (length > E::NameCapacity)
      losses.Add({"text-cut", number, at + R::Name, "Name",
                  "cut to " + std::to_string(E::NameCapacity) + " characters",
                  TextAt(record, R::Name, R::NameCapacity, TextLimit::kRead), "Name", kept,
                  E::NameCapacity});

    for (std::size_t g = 0; g < R::GroupCount; ++g) {
      std::size_t group = R::Groups + g * AreaGroup::Size;
      bool carried = std::any_of(std::begin(kMessageAreaGroups), std::end(kMessageAreaGroups),
                                 [&](const MessageAreaCopy& c) { return c.source == group; });
      FieldValue value = GroupAt(record, group);
      if (!carried && std::any_of(value.numbers.begin(), value.numbers.end(),
                                  [](std::int64_t n) { return n != 0; }))
        losses.Add({"group-dropped", number, at + group, "Groups[" + std::to_string(g + 1) + "]",
                    "dropped: Config.Bbs has no place for it", value});
    }
    losses.NeverRead(record, at, number, read);
  }
}

void EventLosses(const FileRead& file, LossList& losses) {
  namespace R = EventRecord;
  namespace E = LegacyEventEntry;
  // The fields read: a byte, a long, three bytes, a long.
  ReadStretches read;
  read.Add(R::Status, 1);
  read.Add(R::StartTime, 4);
  read.Add(R::EventByte1, 1);
  read.Add(R::EventByte2, 1);
  read.Add(R::EventByte3, 1);
  read.Add(R::EventDate, 4);

  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t at = R::Size * (number - 1);
    auto record = std::span<const std::uint8_t>(file.bytes).subspan(at).first<R::Size>();
    std::array<std::uint8_t, kEventEntrySize> entry{};
    StoreEventEntry(record, entry);
    if (GetByte(entry, E::Status) != GetByte(record, R::Status))
      losses.Add({"status-mapped", number, at + R::Status, "Status",
                  "Config.Bbs has no such status", NumberValue(GetByte(record, R::Status)),
                  "Status", NumberValue(GetByte(entry, E::Status))});
    if (auto change = TimeChange(GetLong(record, R::StartTime),
                                 ReadText(entry, E::StartTimeText, E::StartTimeCapacity)))
      losses.Add({change->code, number, at + R::StartTime, "StartTime", change->what,
                  TimeOfDayAt(record, R::StartTime), "StartTimeText",
                  TextAt(entry, E::StartTimeText, E::StartTimeCapacity, TextLimit::kCapacity),
                  std::nullopt, change->reads_as});
    // A record of zeros is an empty entry, not an event dated 1 January 1600.
    bool empty = std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; });
    if (auto change = empty ? std::nullopt
                            : DateChange(GetLong(record, R::EventDate),
                                         ReadText(entry, E::EventDateText, E::EventDateCapacity)))
      losses.Add({change->code, number, at + R::EventDate, "EventDate", change->what,
                  DayNumberAt(record, R::EventDate), "EventDateText",
                  TextAt(entry, E::EventDateText, E::EventDateCapacity, TextLimit::kCapacity),
                  std::nullopt, change->reads_as});
    losses.NeverRead(record, at, number, read);
  }
}

void FileAreaLosses(const FileRead& file, LossList& losses) {
  namespace R = FileAreaRecord;
  ReadStretches read;
  read.Add(R::Name, 1 + R::TextCapacity);
  read.Add(R::Path, 1 + R::TextCapacity);
  read.Add(R::ListedNumber, 2);

  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t at = R::Size * (number - 1);
    auto record = std::span<const std::uint8_t>(file.bytes).subspan(at).first<R::Size>();
    bool listed = IsListedFileArea(record);
    if (!listed && AreaHoldsSomething(record))
      losses.Add({"area-not-listed", number, at + R::Name, "Name",
                  "the area is not listed in Varnolek.Ctl",
                  TextAt(record, R::Name, R::TextCapacity, TextLimit::kRead)});
    for (auto [offset, name] : {std::pair{R::Name, "Name"}, std::pair{R::Path, "Path"}})
      if (listed && GetByte(record, offset) > R::TextCapacity)
        losses.Add({"text-over-capacity", number, at + offset, name,
                    "length byte above the field's capacity of " + std::to_string(R::TextCapacity),
                    TextAt(record, offset, R::TextCapacity, TextLimit::kCapacity), kControlFile,
                    ValueOf(ReadText(record, offset, R::TextCapacity)), R::TextCapacity});
    ControlFileLosses(record, at, number, losses);
    losses.NeverRead(record, at, number, read);
  }
}

// Without FileCFG.Dat the run writes no Varnolek.Ctl: one that is there stays as
// it was, listing areas the board may no longer have.
void StaleControlFile(const std::string& directory, LossList& losses) {
  std::string path = HostNameOf((fs::path(directory) / kControlFile).string());
  std::error_code error;
  if (fs::symlink_status(path, error).type() == fs::file_type::not_found || error) return;
  losses.file = fs::path(path).filename().string();
  losses.kind = kControlFile;
  losses.Add({"control-file-stale", 0, std::nullopt, "",
              std::string("left as it is, since ") + kFileAreaFile +
                  " is not there: it no longer matches the board",
              std::nullopt});
}

}  // namespace

Comparison FindLosses(const std::string& directory, bool as_json) {
  std::error_code error;
  fs::file_status board = fs::status(directory, error);
  if (error) return {kTrouble, "", directory + ": " + error.message()};
  if (!fs::is_directory(board)) return {kTrouble, "", directory + ": is not a directory"};

  LossList losses;
  std::vector<std::string> skipped;
  std::vector<std::string> files;
  for (const Input& input : kInputs) {
    const FileKindInfo& kind = InfoOf(input.kind);
    std::string path = HostNameOf((fs::path(directory) / kind.name).string());
    fs::file_status status = fs::symlink_status(path, error);
    // A name that cannot be looked up (a directory its user may not search) is not
    // a missing file: the run could not tell either.
    if (error && status.type() != fs::file_type::not_found)
      return {kTrouble, "", path + ": " + error.message()};
    if (status.type() == fs::file_type::not_found) {
      if (input.needed)
        return {kTrouble, "",
                path + ": No such file or directory; the run converts nothing without it"};
      skipped.push_back(std::string(kind.name));
      if (input.kind == FileKind::kFileAreas) StaleControlFile(directory, losses);
      continue;
    }
    FileRead file = ReadFile(path);
    if (file.status != kInspected) return {kTrouble, "", file.error};
    files.push_back(JsonObject(FileJsonMembers(path, file)));
    losses.file = fs::path(path).filename().string();
    losses.kind = std::string(kind.name);
    switch (input.kind) {
      case FileKind::kGeneralSettings:
        GeneralSettingsLosses(file.bytes, losses);
        break;
      case FileKind::kMessageAreas:
        MessageAreaLosses(file, losses);
        break;
      case FileKind::kEvents:
        EventLosses(file, losses);
        break;
      case FileKind::kFileAreas:
        FileAreaLosses(file, losses);
        break;
      case FileKind::kLegacyConfig:
        break;
    }
    if (file.size > kind.size)
      losses.Add({"after-last-record", 0, kind.size,
                  "bytes " + std::to_string(kind.size) + " .. " + std::to_string(file.size - 1),
                  "not read: " + Bytes(file.size - kind.size) + " after the last record",
                  NumberValue(static_cast<std::int64_t>(file.size - kind.size)), "", std::nullopt,
                  static_cast<std::int64_t>(file.size - kind.size)});
  }
  losses.Sort();
  std::string output =
      as_json ? losses.Json(directory, skipped, files) : losses.Text(directory, skipped);
  return {losses.Empty() ? kSame : kDiffers, output, ""};
}
