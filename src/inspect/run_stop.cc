// SPDX-License-Identifier: MIT
#include "inspect/run_stop.h"

#include <algorithm>

#include "host/dos_errors.h"
#include "host/dos_names.h"
#include "host/read_only_files.h"
#include "inspect/json_writer.h"
#include "inspect/name_text.h"
#include "rules/board_files.h"

namespace {

// Why the run could not open the existing file at `path` for writing, as an input
// or as a product it replaces (`replaced`), or "" when nothing stands in its way or
// no file is there. The run refuses a file its owner may not write, whoever runs
// it, and the host refuses one that the running user may not write, or one that
// another program holds open against the run's open.
std::string WhyNotWritable(const std::string& path, bool replaced) {
  std::string why;
  switch (LookUpEntry(path, true, why)) {
    case LookUp::kMissing:
    case LookUp::kFailed:
      return "";
    case LookUp::kDirectory:
      return "it is a directory";
    case LookUp::kOther:
      return "it is not a regular file";
    case LookUp::kRegular:
      break;
  }
  if (HasReadOnlyMark(path)) return "it is read-only";
  if (!MayWrite(path)) return "this user may not write it";
  switch (TryRunOpen(path, replaced)) {
    case RunOpen::kHeld:
      return "it is in use by another program";
    case RunOpen::kNotOnDisk:
      return "it is not a regular file";
    case RunOpen::kOpens:
      break;
  }
  return "";
}

bool Exists(const std::string& path) {
  std::string why;
  LookUp entry = LookUpEntry(path, false, why);
  return entry != LookUp::kMissing && entry != LookUp::kFailed;
}

std::string ErrorCode(int error) {
  std::string code = std::to_string(error);
  return std::string(3 - std::min<std::size_t>(3, code.size()), '0') + code;
}

}  // namespace

std::optional<RunStop> RunStopOn(const std::string& directory,
                                 const std::vector<std::pair<std::string, std::string>>& inputs) {
  bool lists_file_areas = false;
  std::vector<std::string> written;
  for (const BoardFileRow& row : kBoardFiles) {
    std::string path = HostNameOf(PathIn(directory, std::string(row.on_disk)));
    std::string kind(row.shown);
    if (row.use != BoardFileUse::kWritten) {
      bool present = false;
      for (const auto& [input_kind, input_path] : inputs)
        if (input_kind == kind) {
          present = true;
          path = input_path;
        }
      if (!present) continue;
      if (row.file == BoardFile::kFileAreas) lists_file_areas = true;
      std::string why = WhyNotWritable(path, false);
      if (!why.empty())
        return RunStop{LastPartOf(path), kind, kDosAccessDenied,
                       why + ", and the run opens its inputs for reading and writing", written};
      continue;
    }
    // Without FileCFG.Dat the run writes no Varnolek.Ctl.
    if (row.file == BoardFile::kControl && !lists_file_areas) continue;
    std::string why = WhyNotWritable(path, true);
    if (!why.empty())
      return RunStop{LastPartOf(path), kind, kDosAccessDenied, why + ", and the run replaces it",
                     written};
    // A product that is not there is created in the board's directory.
    if (!Exists(path) && !MayWrite(directory.empty() ? "." : directory))
      return RunStop{LastPartOf(path), kind, kDosAccessDenied,
                     "this user may not make files in the board's directory, and the run creates "
                     "it there",
                     written};
    written.push_back(kind);
  }
  return std::nullopt;
}

std::string RunStopLine(const RunStop& stop) {
  std::string line = "The run would stop with error " + ErrorCode(stop.error) + " at " +
                     ShownName(stop.file) + ": " + stop.why + "; it writes ";
  return line + (stop.writes.empty() ? "neither Config.Bbs nor Varnolek.Ctl"
                                     : stop.writes[0] + ", but not Config.Bbs");
}

void WriteRunStop(JsonWriter& json, const RunStop& stop) {
  json.BeginObject();
  WriteName(json, "file", "file_hex", stop.file);
  json.Member("kind").String(stop.kind).Member("error").Number(stop.error);
  json.Member("why").String(stop.why).Member("writes").BeginArray();
  for (const std::string& kind : stop.writes) json.String(kind);
  json.EndArray().EndObject();
}
