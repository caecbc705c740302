// SPDX-License-Identifier: MIT
#include "run/general_settings_step.h"

#include "host/dos_file.h"
#include "rules/counted_text.h"
#include "rules/general_settings.h"
#include "rules/legacy_layout.h"
#include "run/failure_rule.h"
#include "run/work_buffers.h"
#include "run/write_at.h"

void StoreGeneralBlock() {
  StoreGeneralFields(GeneralRecordBytes(),
                     LegacyConfigBytes().subspan(kGeneralBlockOffset, kGeneralBlockSize));
}

void ConvertGeneralSettings() {
  ShowStatus(Joined({"Reading : ", kGeneralSettingsFile}));
  DosFile file;
  CheckFile(DosOpen(file, kGeneralSettingsFile), "open", kGeneralSettingsFile);
  // One request for the whole record into the zeroed buffer: a shorter file leaves
  // the rest zero, and nothing after the first 2084 bytes is read.
  CheckFile(DosRead(file, GeneralRecordBytes()), "read", kGeneralSettingsFile);
  CheckFile(DosClose(file), "close", kGeneralSettingsFile);
  StoreGeneralBlock();
}
