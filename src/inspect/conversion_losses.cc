#include "inspect/conversion_losses.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "convert/board_files.h"
#include "convert/events.h"
#include "convert/file_area_list.h"
#include "convert/input_records.h"
#include "convert/legacy_layout.h"
#include "convert/message_areas.h"
#include "convert/table_fields.h"
#include "convert/table_store.h"
#include "inspect/aligned_rows.h"
#include "inspect/control_file_losses.h"
#include "inspect/entry_fields.h"
#include "inspect/field_text.h"
#include "inspect/general_losses.h"
#include "inspect/inspect_file.h"
#include "inspect/json_text.h"
#include "inspect/losses.h"
#include "inspect/run_stop.h"
#include "inspect/time_date_losses.h"
#include "platform/dos_names.h"
#include "platform/read_only_files.h"
#include "support/counted_text.h"
#include "support/little_endian.h"

namespace {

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

// The stretches of a record that a field of its table holds, read or not: a field
// the conversion does not read has a loss of its own.
ReadStretches HeldStretches(std::span<const RecordField> fields) {
  ReadStretches held;
  for (const RecordField& field : fields)
    if (field.kind != TableFieldKind::kUnread) held.Add(field.offset, field.size);
  return held;
}

// A loss for each field of the table that the conversion does not read, holding a
// byte other than 0: a message area's third group, for which the legacy entry has
// no place.
void DroppedFields(std::span<const RecordField> fields, std::span<const std::uint8_t> record,
                   std::size_t at, std::size_t number, LossList& losses) {
  for (const RecordField& field : fields) {
    if (field.kind == TableFieldKind::kUnread || IsRead(field)) continue;
    auto bytes = record.subspan(field.offset, field.size);
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) continue;
    losses.Add({"group-dropped", number, at + field.offset, std::string(field.name),
                "dropped: Config.Bbs has no place for it",
                FieldValueAt(field.kind, record, field.offset, field.size, TextCapacity(field),
                             TextLimit::kCapacity)});
  }
}

// The only fields held but not read are groups, whose loss DroppedFields names.
template <std::size_t N>
constexpr bool OnlyGroupsDropped(const RecordField (&fields)[N]) {
  for (const RecordField& field : fields)
    if (field.kind != TableFieldKind::kUnread && !IsRead(field) &&
        field.kind != TableFieldKind::kGroup)
      return false;
  return true;
}
static_assert(OnlyGroupsDropped(MessageAreaRecord::kFields) &&
              OnlyGroupsDropped(EventRecord::kFields) &&
              OnlyGroupsDropped(FileAreaRecord::kFields));

void MessageAreaLosses(std::span<const std::uint8_t> bytes, LossList& losses) {
  namespace R = MessageAreaRecord;
  constexpr const RecordField& name = FieldNamed(R::kFields, "Name");
  const EntryField& kept_name = EntryFieldFor(name, LegacyMessageAreaEntry::kFields);
  constexpr std::size_t capacity = TextCapacity(name);
  const std::size_t kept_capacity = TextCapacity(kept_name);
  ReadStretches held = HeldStretches(R::kFields);

  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t at = R::Size * (number - 1);
    auto record = bytes.subspan(at).first<R::Size>();
    std::array<std::uint8_t, kMessageAreaEntrySize> entry{};
    StoreMessageAreaEntry(record, entry);
    FieldValue kept = TextAt(entry, kept_name.offset, kept_capacity, TextLimit::kCapacity);
    std::uint8_t length = GetByte(record, name.offset);
    if (length > capacity)
      losses.Add({"text-over-capacity", number, at + name.offset, std::string(name.name),
                  "length byte above the field's capacity of " + std::to_string(capacity),
                  TextAt(record, name.offset, capacity, TextLimit::kCapacity),
                  std::string(kept_name.name), kept, capacity});
    else if (length > kept_capacity)
      losses.Add({"text-cut", number, at + name.offset, std::string(name.name),
                  "cut to " + std::to_string(kept_capacity) + " characters",
                  TextAt(record, name.offset, capacity, TextLimit::kRead),
                  std::string(kept_name.name), kept, static_cast<std::int64_t>(kept_capacity)});
    DroppedFields(R::kFields, record, at, number, losses);
    losses.NeverRead(record, at, number, held);
  }
}

void EventLosses(std::span<const std::uint8_t> bytes, LossList& losses) {
  namespace R = EventRecord;
  namespace E = LegacyEventEntry;
  constexpr const RecordField& status = FieldNamed(R::kFields, "Status");
  constexpr const RecordField& start = FieldNamed(R::kFields, "StartTime");
  constexpr const RecordField& date = FieldNamed(R::kFields, "EventDate");
  const EntryField& kept_status = EntryFieldFor(status, E::kFields);
  const EntryField& kept_start = EntryFieldFor(start, E::kFields);
  const EntryField& kept_date = EntryFieldFor(date, E::kFields);
  ReadStretches held = HeldStretches(R::kFields);

  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t at = R::Size * (number - 1);
    auto record = bytes.subspan(at).first<R::Size>();
    std::array<std::uint8_t, kEventEntrySize> entry{};
    StoreEventEntry(record, entry);
    if (GetByte(entry, kept_status.offset) != GetByte(record, status.offset))
      losses.Add({"status-mapped", number, at + status.offset, std::string(status.name),
                  "Config.Bbs has no such status", NumberValue(GetByte(record, status.offset)),
                  std::string(kept_status.name), NumberValue(GetByte(entry, kept_status.offset))});
    if (auto change = TimeChange(GetLong(record, start.offset),
                                 ReadText(entry, kept_start.offset, TextCapacity(kept_start))))
      losses.Add({change->code, number, at + start.offset, std::string(start.name), change->what,
                  TimeOfDayAt(record, start.offset), std::string(kept_start.name),
                  TextAt(entry, kept_start.offset, TextCapacity(kept_start), TextLimit::kCapacity),
                  std::nullopt, change->reads_as});
    // A record of zeros is an empty entry, not an event dated 1 January 1600.
    bool empty = std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; });
    if (auto change = empty
                          ? std::nullopt
                          : DateChange(GetLong(record, date.offset),
                                       ReadText(entry, kept_date.offset, TextCapacity(kept_date))))
      losses.Add({change->code, number, at + date.offset, std::string(date.name), change->what,
                  DayNumberAt(record, date.offset), std::string(kept_date.name),
                  TextAt(entry, kept_date.offset, TextCapacity(kept_date), TextLimit::kCapacity),
                  std::nullopt, change->reads_as});
    DroppedFields(R::kFields, record, at, number, losses);
    losses.NeverRead(record, at, number, held);
  }
}

void FileAreaLosses(std::span<const std::uint8_t> bytes, LossList& losses) {
  namespace R = FileAreaRecord;
  constexpr const RecordField& name = FieldNamed(R::kFields, "Name");
  ReadStretches held = HeldStretches(R::kFields);

  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t at = R::Size * (number - 1);
    auto record = bytes.subspan(at).first<R::Size>();
    bool listed = IsListedFileArea(record);
    if (!listed && AreaHoldsSomething(record))
      losses.Add({"area-not-listed", number, at + name.offset, std::string(name.name),
                  "the area is not listed in " + std::string(name.to),
                  TextAt(record, name.offset, TextCapacity(name), TextLimit::kRead)});
    for (const RecordField& text : R::kFields)
      if (listed && text.kind == TableFieldKind::kText &&
          GetByte(record, text.offset) > TextCapacity(text))
        losses.Add(
            {"text-over-capacity", number, at + text.offset, std::string(text.name),
             "length byte above the field's capacity of " + std::to_string(TextCapacity(text)),
             TextAt(record, text.offset, TextCapacity(text), TextLimit::kCapacity),
             std::string(text.to), ValueOf(ReadText(record, text.offset, TextCapacity(text))),
             static_cast<std::int64_t>(TextCapacity(text))});
    ControlFileLosses(record, at, number, losses);
    DroppedFields(R::kFields, record, at, number, losses);
    losses.NeverRead(record, at, number, held);
  }
}

// Without FileCFG.Dat the run writes no Varnolek.Ctl: one that is there stays as
// it was, listing areas the board may no longer have.
void StaleControlFile(const std::string& directory, LossList& losses) {
  std::string path = HostNameOf(PathIn(directory, kControlFile));
  std::string why;
  LookUp entry = LookUpEntry(path, false, why);
  if (entry == LookUp::kMissing || entry == LookUp::kFailed) return;
  losses.file = LastPartOf(path);
  losses.kind = kControlFile;
  losses.Add({"control-file-stale", 0, std::nullopt, "",
              std::string("left as it is, since ") + kFileAreaFile +
                  " is not there: it no longer matches the board",
              std::nullopt});
}

}  // namespace

void AddFileLosses(FileKind kind, std::span<const std::uint8_t> bytes, LossList& losses) {
  switch (kind) {
    case FileKind::kGeneralSettings:
      GeneralSettingsLosses(bytes, losses);
      break;
    case FileKind::kMessageAreas:
      MessageAreaLosses(bytes, losses);
      break;
    case FileKind::kEvents:
      EventLosses(bytes, losses);
      break;
    case FileKind::kFileAreas:
      FileAreaLosses(bytes, losses);
      break;
    case FileKind::kLegacyConfig:
      break;
  }
}

Comparison FindLosses(const std::string& directory, bool as_json) {
  std::string why;
  LookUp board = LookUpEntry(directory, true, why);
  if (board == LookUp::kMissing || board == LookUp::kFailed)
    return {kTrouble, "", directory + ": " + why};
  if (board != LookUp::kDirectory) return {kTrouble, "", directory + ": is not a directory"};

  LossList losses;
  std::vector<std::string> skipped;
  std::vector<std::string> files;
  std::vector<std::pair<std::string, std::string>> inputs;  // kind, path
  // The input files in the order the run reads them.
  for (const BoardFileRow& input : InputFiles()) {
    const FileKindInfo& kind = InfoOf(input.file);
    std::string path = HostNameOf(PathIn(directory, std::string(kind.name)));
    LookUp entry = LookUpEntry(path, false, why);
    // A name that cannot be looked up (a directory its user may not search) is not
    // a missing file: the run could not tell either.
    if (entry == LookUp::kFailed) return {kTrouble, "", path + ": " + why};
    if (entry == LookUp::kMissing) {
      if (input.use == BoardFileUse::kRequired)
        return {kTrouble, "",
                path + ": No such file or directory; the run converts nothing without it"};
      skipped.push_back(std::string(kind.name));
      if (input.file == BoardFile::kFileAreas) StaleControlFile(directory, losses);
      continue;
    }
    FileRead file = ReadFile(path);
    if (file.status != kInspected) return {kTrouble, "", file.error};
    files.push_back(JsonObject(FileJsonMembers(path, file)));
    inputs.push_back({std::string(kind.name), path});
    losses.file = LastPartOf(path);
    losses.kind = std::string(kind.name);
    AddFileLosses(kind.kind, file.bytes, losses);
    if (file.size > kind.size)
      losses.Add({"after-last-record", 0, kind.size,
                  "bytes " + std::to_string(kind.size) + " .. " + std::to_string(file.size - 1),
                  "not read: " + Bytes(file.size - kind.size) + " after the last record",
                  NumberValue(static_cast<std::int64_t>(file.size - kind.size)), "", std::nullopt,
                  static_cast<std::int64_t>(file.size - kind.size)});
  }
  losses.Sort();
  std::optional<RunStop> stop = RunStopOn(directory, inputs);
  std::string output = as_json ? losses.Json(directory, skipped, files, stop)
                               : losses.Text(directory, skipped, stop);
  // A run that stops before it writes anything is worse than any loss.
  if (stop) return {stop->writes.empty() ? kTrouble : kDiffers, output, ""};
  return {losses.Empty() ? kSame : kDiffers, output, ""};
}
