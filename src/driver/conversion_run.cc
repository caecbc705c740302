#include "driver/conversion_run.h"

#include "convert/steps/event_step.h"
#include "convert/steps/file_area_step.h"
#include "convert/steps/general_settings_step.h"
#include "convert/steps/legacy_config.h"
#include "convert/steps/message_area_step.h"
#include "convert/steps/work_buffers.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "runtime/buffers.h"
#include "runtime/failure_rule.h"
#include "runtime/write_at.h"
#include "support/counted_text.h"
#include "support/file_presence.h"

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

// The input files in the order they are looked for, each just before it is needed.
// A missing required file aborts the run; a missing optional one is reported and
// its step skipped.
struct InputStep {
  const char* file;
  CountedText missing_message;
  bool required;
  void (*convert)();
};

constexpr bool kRequired = true;
constexpr bool kOptional = false;

// The step for `file`, with the message that reports it missing.
consteval InputStep StepFor(const char* file, bool required, void (*convert)()) {
  return {file, Joined({"Error : Missing ", file, " File", required ? ", Program Aborting." : ""}),
          required, convert};
}

constexpr InputStep kInputSteps[] = {
    StepFor(kGeneralSettingsFile, kRequired, ConvertGeneralSettings),
    StepFor(kMessageAreaFile, kRequired, ConvertMessageAreas),
    StepFor(kEventFile, kOptional, ConvertEvents),
    StepFor(kFileAreaFile, kOptional, ListFileAreas),
};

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
  WriteAt(1, 24, TextOf(""));
  ConsoleGoTo(1, 25);
  CheckIo(ConsoleSetForeground(kBrightWhite));
  CheckIo(ConsoleSetBackground(kBlack));
}

}  // namespace

int RunConversion() {
  InstallSignalRules();
  ConsoleOpen();
  ShowBanner();
  ObtainWorkBuffers();

  for (const InputStep& step : kInputSteps) {
    if (FileExists(TextOf(step.file))) {
      step.convert();
    } else {
      WriteAt(2, 24, step.missing_message);
      Pause(kMissingFilePause);
      // An abort leaves the buffers, the message and the cursor as they are.
      if (step.required) {
        CloseConsole();
        return kRunFinished;
      }
    }
    Pause(kStepPause);
  }

  WriteLegacyConfig();
  Pause(kStepPause);
  ReleaseWorkBuffers();
  FinishScreen();
  CloseConsole();
  return kRunFinished;
}
