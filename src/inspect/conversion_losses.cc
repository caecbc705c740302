// SPDX-License-Identifier: MIT
#include "inspect/conversion_losses.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/dos_names.h"
#include "host/read_only_files.h"
#include "inspect/count_text.h"
#include "inspect/field_text.h"
#include "inspect/file_kind.h"
#include "inspect/inspect_file.h"
#include "inspect/losses.h"
#include "inspect/run_stop.h"
#include "rules/board_files.h"

namespace {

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

ReportResult FindLosses(const std::string& directory, bool as_json) {
  std::string why;
  LookUp board = LookUpEntry(directory, true, why);
  if (board == LookUp::kMissing || board == LookUp::kFailed)
    return {kTrouble, "", directory + ": " + why};
  if (board != LookUp::kDirectory) return {kTrouble, "", directory + ": is not a directory"};

  LossList losses;
  std::vector<std::string> skipped;
  std::vector<FileSummary> files;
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
    files.push_back(SummaryOf(path, file));
    inputs.push_back({std::string(kind.name), path});
    losses.file = LastPartOf(path);
    losses.kind = std::string(kind.name);
    kind.losses(file.bytes, losses);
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
