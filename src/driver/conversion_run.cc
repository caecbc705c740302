// SPDX-License-Identifier: MIT
#include "driver/conversion_run.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "host/clock.h"
#include "host/console.h"
#include "host/signals.h"
#include "host/standard_streams.h"
#include "rules/board_files.h"
#include "rules/counted_text.h"
#include "run/buffers.h"
#include "run/event_step.h"
#include "run/failure_rule.h"
#include "run/file_area_step.h"
#include "run/file_presence.h"
#include "run/general_settings_step.h"
#include "run/legacy_config.h"
#include "run/message_area_step.h"
#include "run/work_buffers.h"
#include "run/write_at.h"

namespace {

constexpr char kBanner[] = "Revertor; Zuvovazu Backwards Conversion program, Version 0.1 beta";
// Short enough that a run-time error message (31 characters) that follows it, as when
// the first buffer request fails, still ends on row 21: 11 + 32 + 31 <= 80.
constexpr char kCredit[] = "(C) 2026 the Revertor developers";

constexpr std::uint8_t kBrightWhite = 15;
constexpr std::uint8_t kBlack = 0;
constexpr unsigned kStepPause = 250;
constexpr unsigned kMissingFilePause = 750;
constexpr int kRunFinished = 0;

// The step of each input file, in the order of the board's files, which is the
// order the run looks for them, each just before it is needed. A missing required
// file aborts the run; a missing optional one is reported and its step skipped.
struct InputStep {
  BoardFile file;
  void (*convert)();
};

constexpr InputStep kInputSteps[] = {
    {BoardFile::kGeneralSettings, ConvertGeneralSettings},
    {BoardFile::kMessageAreas, ConvertMessageAreas},
    {BoardFile::kEvents, ConvertEvents},
    {BoardFile::kFileAreas, ListFileAreas},
};

constexpr bool StepsFollowTheInputFiles() {
  if (std::size(kInputSteps) != kInputFileCount) return false;
  for (std::size_t i = 0; i < kInputFileCount; ++i)
    if (kInputSteps[i].file != InputFiles()[i].file) return false;
  return true;
}
static_assert(StepsFollowTheInputFiles());

// The message that reports an input file missing.
consteval CountedText MissingMessage(const BoardFileRow& input) {
  bool required = input.use == BoardFileUse::kRequired;
  return Joined({"Error : Missing ", input.shown, " File", required ? ", Program Aborting." : ""});
}

consteval std::array<CountedText, kInputFileCount> MissingMessages() {
  std::array<CountedText, kInputFileCount> messages;
  for (std::size_t i = 0; i < kInputFileCount; ++i) messages[i] = MissingMessage(InputFiles()[i]);
  return messages;
}
constexpr std::array<CountedText, kInputFileCount> kMissingMessages = MissingMessages();

void ShowBanner() {
  // The clear comes first, so the blank screen keeps the colours the console had.
  CheckIo(ConsoleClear());
  CheckIo(ConsoleSetForeground(kBrightWhite));
  CheckIo(ConsoleSetBackground(kBlack));
  WriteAt(2, 20, TextOf(kBanner));
  WriteAt(12, 21, TextOf(kCredit));
}

void ObtainWorkBuffers() {
  GeneralRecord = ObtainBuffer(kGeneralRecordSize);
  LegacyConfig = ObtainBuffer(kLegacyRecordSize);
}

void ReleaseWorkBuffers() {
  ReleaseBuffer(GeneralRecord);
  GeneralRecord = nullptr;
  ReleaseBuffer(LegacyConfig);
  LegacyConfig = nullptr;
}

// Clears the status row, parks the cursor below it and sets the colours once more.
void FinishScreen() {
  WriteAt(1, kStatusRow, TextOf(""));
  ConsoleGoTo(1, 25);
  CheckIo(ConsoleSetForeground(kBrightWhite));
  CheckIo(ConsoleSetBackground(kBlack));
}

}  // namespace

int RunConversion() {
  // Before any file is opened, so that none can take a closed stream's number.
  CheckIo(FillClosedStandardStreams());
  InstallMemoryRule();
  InstallSignalRules();
  ConsoleOpen();
  ShowBanner();
  ObtainWorkBuffers();

  for (std::size_t i = 0; i < kInputFileCount; ++i) {
    const BoardFileRow& input = InputFiles()[i];
    if (FileExists(TextOf(input.on_disk))) {
      kInputSteps[i].convert();
    } else {
      ShowStatus(kMissingMessages[i]);
      Pause(kMissingFilePause);
      // An abort leaves the buffers, the message and the cursor as they are.
      if (input.use == BoardFileUse::kRequired) {
        ActOnBreakOrRestoreConsole();
        NoteMissingFile(input.shown);
        return kRunFinished;
      }
    }
    Pause(kStepPause);
  }

  WriteLegacyConfig();
  Pause(kStepPause);
  ReleaseWorkBuffers();
  FinishScreen();
  ActOnBreakOrRestoreConsole();
  return kRunFinished;
}
