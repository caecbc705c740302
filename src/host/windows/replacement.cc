// SPDX-License-Identifier: MIT
#include "host/windows/replacement.h"

#include <windows.h>

AfterFailedReplace StepAfterFailedReplace(unsigned long failure, bool old_at_name,
                                          bool old_at_backup) {
  if (old_at_backup) return AfterFailedReplace::kSettleTheExchange;
  if (failure == ERROR_FILE_NOT_FOUND && !old_at_name) return AfterFailedReplace::kNewTakesTheName;
  if (old_at_name) return AfterFailedReplace::kDiscardTheNew;
  return AfterFailedReplace::kNewTakesTheFreeName;
}

bool RenameFile(const std::wstring& from, const std::wstring& to, bool over) {
  DWORD flags = MOVEFILE_WRITE_THROUGH | (over ? MOVEFILE_REPLACE_EXISTING : 0);
  return MoveFileExW(from.c_str(), to.c_str(), flags);
}

DosError SettleExchange(const std::wstring& target, const std::wstring& temporary,
                        const std::wstring& backup, DosError failure) {
  auto last_error = [] {
    return DosErrorOf(static_cast<int>(GetLastError()), DosOperation::kClose);
  };
  if (RenameFile(temporary, target, false))
    return DeleteFileW(backup.c_str()) ? kDosOk : last_error();
  DosError error = last_error();
  if (RenameFile(backup, target, false)) {
    DeleteFileW(temporary.c_str());
    return failure;
  }
  return error;
}
