// SPDX-License-Identifier: MIT
// The four converters and the writer of Config.Bbs, as the run calls them, on four
// input files of arbitrary contents and lengths in a scratch directory: whatever
// the files hold, Config.Bbs is exactly 9711 bytes and is the run's LegacyConfig
// buffer, Varnolek.Ctl is the list that FileCFG.Dat gives, and no temporary file is
// left. The input is
//
//   bytes 0 .. 7  four little-endian 16-bit lengths: TarvaCFG.Dat, MsgCFG.Dat,
//                 EventCFG.Dat, FileCFG.Dat
//   the rest      the four files one after the other, each cut to what is left
//
// The scratch directory is made under TMPDIR (or /tmp); the status lines go to
// /dev/null.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "rules/events.h"
#include "rules/file_area_list.h"
#include "rules/general_settings.h"
#include "rules/message_areas.h"
#include "run/buffers.h"
#include "run/event_step.h"
#include "run/file_area_step.h"
#include "run/general_settings_step.h"
#include "run/legacy_config.h"
#include "run/message_area_step.h"
#include "run/work_buffers.h"

namespace {

namespace R = FileAreaRecord;

constexpr const char* kInputs[] = {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"};
constexpr std::size_t kHeader = 8;

std::string scratch;

void WriteWhole(const char* name, const std::uint8_t* bytes, std::size_t size) {
  int handle = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (handle < 0) Fail("cannot create %s in %s", name, scratch.c_str());
  for (std::size_t done = 0; done < size;) {
    ssize_t count = write(handle, bytes + done, size - done);
    if (count <= 0) Fail("cannot write %s", name);
    done += static_cast<std::size_t>(count);
  }
  close(handle);
}

std::string ReadWhole(const char* name) {
  std::string content;
  int handle = open(name, O_RDONLY | O_CLOEXEC);
  if (handle < 0) Fail("%s was not written", name);
  char buffer[16384];
  for (ssize_t count; (count = read(handle, buffer, sizeof buffer)) > 0;)
    content.append(buffer, static_cast<std::size_t>(count));
  close(handle);
  return content;
}

// The entries of the scratch directory other than the four inputs and the two
// products.
std::string StrayEntries() {
  std::string stray;
  DIR* directory = opendir(".");
  if (directory == nullptr) Fail("cannot list %s", scratch.c_str());
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || name == "Config.BBs" || name == "Varnolek.Ctl") continue;
    bool input = false;
    for (const char* known : kInputs) input = input || name == known;
    if (!input) stray += name + " ";
  }
  closedir(directory);
  return stray;
}

void RemoveScratch() {
  if (scratch.empty()) return;
  for (const char* name :
       {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat", "Config.BBs", "Varnolek.Ctl"})
    unlink((scratch + "/" + name).c_str());
  rmdir(scratch.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/revertor-conversion-fuzz.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    Fail("cannot make a scratch directory at %s", pattern.c_str());
  scratch = pattern;
  std::atexit(RemoveScratch);
  if (chdir(scratch.c_str()) != 0) Fail("cannot enter %s", scratch.c_str());
  // The status lines have no screen to go to.
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0 || dup2(null, STDOUT_FILENO) < 0) Fail("cannot send the status lines to /dev/null");
  close(null);
  GeneralRecord = ObtainBuffer(kGeneralRecordSize);
  LegacyConfig = ObtainBuffer(kLegacyRecordSize);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  const std::uint8_t* at = data + kHeader;
  std::size_t left = size - kHeader;
  std::vector<std::uint8_t> file_areas;
  for (std::size_t i = 0; i < 4; ++i) {
    std::size_t length = data[2 * i] | data[2 * i + 1] << 8;
    if (length > left) length = left;
    WriteWhole(kInputs[i], at, length);
    if (i == 3) file_areas.assign(at, at + length);
    at += length;
    left -= length;
  }

  // As the run has them before its first step.
  std::memset(GeneralRecord, 0, kGeneralRecordSize);
  std::memset(LegacyConfig, 0, kLegacyRecordSize);
  ConvertGeneralSettings();
  ConvertMessageAreas();
  ConvertEvents();
  ListFileAreas();
  WriteLegacyConfig();

  std::string config = ReadWhole("Config.BBs");
  if (config.size() != kLegacyRecordSize)
    Fail("Config.BBs has %zu bytes, not %zu", config.size(), kLegacyRecordSize);
  if (std::memcmp(config.data(), LegacyConfig, kLegacyRecordSize) != 0)
    Fail("Config.BBs is not the run's LegacyConfig buffer");

  std::vector<std::vector<std::uint8_t>> records;
  for (std::size_t index = 0; index < R::Count; ++index) {
    std::vector<std::uint8_t> record(R::Size, 0);
    std::size_t start = R::Size * index;
    if (start < file_areas.size())
      std::memcpy(record.data(), file_areas.data() + start,
                  std::min(R::Size, file_areas.size() - start));
    records.push_back(record);
  }
  CheckControlFile(ReadWhole("Varnolek.Ctl"), records);

  std::string stray = StrayEntries();
  if (!stray.empty()) Fail("left in the directory: %s", stray.c_str());
  return 0;
}
