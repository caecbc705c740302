// SPDX-License-Identifier: MIT
#include "host/process_end.h"

#include "host/console.h"
#include "host/dos_file.h"
#include "host/exit_statuses.h"
#include "host/process_end_steps.h"

void CleanUpForEnd(std::string_view final_text) {
  HoldSignalsToTheEnd();
  AbandonCreatedFiles();
  WriteFinalText(final_text);
  ConsoleRestore();
}

void NoteOnStandardError(std::string_view note) { WriteStopNote(note); }

void EndProcess(std::string_view final_text, int status, std::string_view note) {
  CleanUpForEnd(final_text);
  NoteOnStandardError(note);
  ExitNow(status);
}

void ActOnBreak() {
  ConsoleDiscardTypedKeys();
  EndProcess("^C\r\n", kBreakStatus);
}
