// SPDX-License-Identifier: MIT
// The watch keeps Config.Bbs and Varnolek.Ctl in step with the four input files.
//
// A run opens every input for reading and writing, so each run tells the directory
// that all four were written and closed; the events alone would start runs for
// ever. A change is therefore confirmed against what the files were when the last
// run started: there or not, size, times and identity, and, where all of those
// agree, the bytes the run reads. The products, and any other file, are not looked
// at. A burst of changes (a setup program saving four files) is one change, taken
// once the inputs have been quiet for a second.
#include "driver/watch_run.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/directory_watch.h"
#include "host/entry_stamp.h"
#include "host/local_time.h"
#include "rules/board_files.h"
#include "rules/input_records.h"
#include "run/failure_rule.h"

namespace {

constexpr unsigned kQuietMilliseconds = 1000;
constexpr int kWatchStopped = 0;

// How much of each input file the run reads: one general record, then whole tables.
constexpr std::array<std::size_t, kInputFileCount> kReadSpans = {
    kGeneralRecordSize,
    (MessageAreaRecord::Size * MessageAreaRecord::Count),
    (EventRecord::Size * EventRecord::Count),
    (FileAreaRecord::Size * FileAreaRecord::Count),
};

using Stamps = std::array<EntryStamp, kInputFileCount>;

constexpr std::array<std::string_view, kInputFileCount> InputNames() {
  std::array<std::string_view, kInputFileCount> names;
  for (std::size_t i = 0; i < kInputFileCount; ++i) names[i] = InputFiles()[i].on_disk;
  return names;
}
constexpr std::array<std::string_view, kInputFileCount> kInputNames = InputNames();

Stamps StampInputs() {
  Stamps stamps;
  for (std::size_t i = 0; i < kInputFileCount; ++i)
    stamps[i] = StampOf(kInputNames[i], kReadSpans[i]);
  return stamps;
}

bool SameContent(const EntryStamp& before, const EntryStamp& now) {
  if (before.present != now.present) return false;
  if (!now.present) return true;
  if (before.size != now.size || before.modified != now.modified || before.changed != now.changed ||
      before.device != now.device || before.identity != now.identity)
    return false;
  // Rewritten within one tick of the file system's clock: only the bytes tell.
  return before.bytes == now.bytes;
}

// "MsgCFG.Dat, EventCFG.Dat (removed)": the inputs whose content changed; empty when
// none did.
std::string ChangedInputs(const Stamps& before, const Stamps& now) {
  std::string changed;
  for (std::size_t i = 0; i < kInputFileCount; ++i) {
    if (SameContent(before[i], now[i])) continue;
    if (!changed.empty()) changed += ", ";
    changed += InputFiles()[i].shown;
    if (before[i].present != now[i].present)
      changed += now[i].present ? " (appeared)" : " (removed)";
  }
  return changed;
}

// One line of the watch's own, before or after a run's transcript.
void Log(const std::string& text) { CheckIo(WriteWatchLine(LocalTimeText() + " " + text)); }

// Starts one run and reports one that failed; gives whether a stop came meanwhile.
bool Convert(const std::string& heading) {
  Log(heading);
  OwnRun run = RunOwnConversion();
  if (run.start_error != kDosOk)
    Log("the run could not be started: error " + std::to_string(run.start_error));
  else if (run.status != 0)
    Log("the run ended with status " + std::to_string(run.status));
  return run.stopped;
}

[[noreturn]] void WatchLost() {
  EndWithRuntimeError(WatchLostError(), CallSite::Current(), {"watch", "the board's directory"});
}

}  // namespace

int RunWatch() {
  CheckIo(StartDirectoryWatch());
  Stamps last = StampInputs();
  if (Convert("watching: converting")) return kWatchStopped;
  for (;;) {
    WatchWake wake = WaitForWatchEvent(kInputNames, std::nullopt);
    // Quiet for a second: every further change of an input starts the second again.
    while (wake == WatchWake::kNamed) wake = WaitForWatchEvent(kInputNames, kQuietMilliseconds);
    if (wake == WatchWake::kStop) return kWatchStopped;
    if (wake == WatchWake::kLost) WatchLost();
    Stamps now = StampInputs();
    std::string changed = ChangedInputs(last, now);
    if (changed.empty()) continue;
    last = now;
    if (Convert("changed: " + changed)) return kWatchStopped;
  }
}
