#include "inspect/file_kind.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "convert/events.h"
#include "convert/file_area_list.h"
#include "convert/general_settings.h"
#include "convert/input_records.h"
#include "convert/legacy_layout.h"
#include "convert/message_areas.h"

namespace {

constexpr FileKindInfo kFileKinds[] = {
    {FileKind::kGeneralSettings, kGeneralSettingsFile, kGeneralRecordSize, "general settings",
     true},
    {FileKind::kMessageAreas, kMessageAreaFile, MessageAreaRecord::Count* MessageAreaRecord::Size,
     "message areas", true},
    {FileKind::kEvents, kEventFile, EventRecord::Count* EventRecord::Size, "events", true},
    {FileKind::kFileAreas, kFileAreaFile, FileAreaRecord::Count* FileAreaRecord::Size, "file areas",
     true},
    {FileKind::kLegacyConfig, "Config.Bbs", kLegacyRecordSize, "legacy configuration record",
     false},
};

// A file whose name is none of the five is told by its size alone.
constexpr bool SizesDiffer() {
  for (const FileKindInfo& a : kFileKinds)
    for (const FileKindInfo& b : kFileKinds)
      if (&a != &b && a.size == b.size) return false;
  return true;
}
static_assert(SizesDiffer());

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

std::string Bytes(std::uintmax_t size) {
  return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

}  // namespace

const FileKindInfo* KindOfFile(std::string_view file_name, std::uintmax_t size,
                               std::string& error) {
  for (const FileKindInfo& kind : kFileKinds) {
    if (!SameName(file_name, kind.name)) continue;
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

const FileKindInfo& InfoOf(FileKind kind) {
  for (const FileKindInfo& info : kFileKinds)
    if (info.kind == kind) return info;
  return kFileKinds[0];
}
