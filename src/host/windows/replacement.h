// SPDX-License-Identifier: MIT
// The steps after ReplaceFileW has failed to put a finished temporary file in
// place of a product. ReplaceFileW is always given a backup name, so its documented
// failures leave known states: 1175 (ERROR_UNABLE_TO_REMOVE_REPLACED) and 1176
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT), nothing has changed; 1177
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2), the old file has the backup name and the new
// one still its temporary name. What is done next is decided by where the old file
// is found, so the temporary file is never removed while the old one is away from
// its name.
#pragma once

#include <string>

#include "host/dos_errors.h"

enum class AfterFailedReplace {
  kNewTakesTheName,      // there is no old file: the new one is renamed over the name
  kSettleTheExchange,    // the old file has the backup name: see SettleExchange
  kDiscardTheNew,        // the old file has its name, as it was: the new one is removed
  kNewTakesTheFreeName,  // the old file is gone: the new one takes the name, or stays
};

// The step after ReplaceFileW failed with the Win32 error `failure`, with the old
// file found under its own name or not, and under the backup name or not.
AfterFailedReplace StepAfterFailedReplace(unsigned long failure, bool old_at_name,
                                          bool old_at_backup);

// Renames `from` to `to`, written through to disk; with `over`, over an existing
// `to` in one step.
bool RenameFile(const std::wstring& from, const std::wstring& to, bool over);

// The old file is under `backup` and the new one under `temporary`: the new one
// takes the name `target` (and the backup is removed), or else the old one gets it
// back (and the new one is removed, the result then `failure`). Neither renaming
// replaces anything, so another spelling of the name is never taken over. When
// neither can be done both files stay, each complete, and the error is returned.
DosError SettleExchange(const std::wstring& target, const std::wstring& temporary,
                        const std::wstring& backup, DosError failure);
