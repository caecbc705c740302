// SPDX-License-Identifier: MIT
#include "run/write_at.h"

#include "host/console.h"
#include "host/process_end.h"
#include "host/signals.h"
#include "run/failure_rule.h"

void WriteAt(std::uint8_t column, std::uint8_t row, const CountedText& text, CallSite where) {
  ConsoleGoTo(column, row);
  ConsoleClearToEndOfRow();
  // The location of a failed write names the WriteAt call that asked for it.
  CheckIo(ConsoleWrite(ViewOf(text)), where);
  if (BreakPending()) ActOnBreak();
}

void ShowStatus(const CountedText& text, CallSite where) {
  WriteAt(kStatusColumn, kStatusRow, text, where);
}

void ActOnBreakOrRestoreConsole() {
  if (BreakPending()) ActOnBreak();
  ConsoleSendHeldAndRestore();
}
