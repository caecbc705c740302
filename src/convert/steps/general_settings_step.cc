// SPDX-License-Identifier: MIT
#include "convert/steps/general_settings_step.h"

#include "convert/general_settings.h"
#include "convert/legacy_layout.h"
#include "convert/steps/work_buffers.h"
#include "platform/dos_file.h"
#include "runtime/failure_rule.h"
#include "runtime/write_at.h"
#include "support/counted_text.h"

void StoreGeneralBlock() {
  StoreGeneralFields(GeneralRecordBytes(),
                     LegacyConfigBytes().subspan(kGeneralBlockOffset, kGeneralBlockSize));
}

void ConvertGeneralSettings() {
  ShowStatus(Joined({"Reading : ", kGeneralSettingsFile}));
  DosFile file;
  CheckIo(DosOpen(file, kGeneralSettingsFile));
  // One request for the whole record into the zeroed buffer: a shorter file leaves
  // the rest zero, and nothing after the first 2084 bytes is read.
  CheckIo(DosRead(file, GeneralRecordBytes()));
  CheckIo(DosClose(file));
  StoreGeneralBlock();
}
