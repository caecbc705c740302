#include "inspect/inspect_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>
#include <vector>

#include "convert/legacy_layout.h"
#include "inspect/event_view.h"
#include "inspect/file_area_view.h"
#include "inspect/file_kind.h"
#include "inspect/general_view.h"
#include "inspect/message_area_view.h"

namespace fs = std::filesystem;

namespace {

Inspection Failed(int status, const std::string& path, const std::string& why) {
  return {status, "", path + ": " + why};
}

std::string Range(std::size_t from, std::size_t size) {
  return "offsets " + std::to_string(from) + " .. " + std::to_string(from + size - 1);
}

std::string ListingOf(const FileKindInfo& kind, std::span<const std::uint8_t> bytes) {
  switch (kind.kind) {
    case FileKind::kLegacyConfig:
      return "\nGeneral block, " + Range(kGeneralBlockOffset, kGeneralBlockSize) + "\n" +
             GeneralBlockView(bytes) + "\nEvent table, " +
             Range(kEventTableOffset, kEventEntryCount * kEventEntrySize) + ": " +
             std::to_string(kEventEntryCount) + " entries of " + std::to_string(kEventEntrySize) +
             " bytes\n" + EventTableView(bytes) + "\nMessage area table, " +
             Range(kMessageAreaTableOffset, kMessageAreaEntryCount * kMessageAreaEntrySize) + ": " +
             std::to_string(kMessageAreaEntryCount) + " entries of " +
             std::to_string(kMessageAreaEntrySize) + " bytes\n" + MessageAreaTableView(bytes);
    case FileKind::kGeneralSettings:
      return "\nRead by the conversion, each into the Config.Bbs field TO; no other byte is "
             "read.\n" +
             GeneralRecordView(bytes);
    case FileKind::kMessageAreas:
      return "\nThe fields the conversion reads from each record.\n" +
             MessageAreaRecordsView(bytes);
    case FileKind::kEvents:
      return "\nThe fields the conversion reads from each record.\n" + EventRecordsView(bytes);
    case FileKind::kFileAreas:
      return "\nThe fields the file area list reads from each record.\n" +
             FileAreaRecordsView(bytes);
  }
  return "";
}

}  // namespace

Inspection InspectFile(const std::string& path) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (error) return Failed(kNoInput, path, error.message());
  if (fs::is_directory(status)) return Failed(kNoInput, path, "is a directory");
  if (!fs::is_regular_file(status)) return Failed(kNoInput, path, "is not a regular file");
  std::uintmax_t size = fs::file_size(path, error);
  if (error) return Failed(kNoInput, path, error.message());

  std::string why;
  const FileKindInfo* kind = KindOfFile(fs::path(path).filename().string(), size, why);
  if (kind == nullptr) return Failed(kDataError, path, why);

  std::ifstream file(path, std::ios::binary);
  if (!file) return Failed(kNoInput, path, std::strerror(errno));
  std::vector<std::uint8_t> bytes(kind->size);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.gcount() != static_cast<std::streamsize>(bytes.size()))
    return Failed(kNoInput, path, "cannot be read whole");

  std::string heading = path + ": " + std::string(kind->what) + " (" + std::string(kind->name) +
                        "), " + std::to_string(kind->size) + " bytes\n";
  return {kInspected, heading + ListingOf(*kind, bytes), ""};
}
