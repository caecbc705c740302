// SPDX-License-Identifier: MIT
#include "convert/steps/legacy_config.h"

#include "convert/board_files.h"
#include "convert/steps/work_buffers.h"
#include "platform/dos_file.h"
#include "runtime/failure_rule.h"
#include "runtime/write_at.h"

void WriteLegacyConfig() {
  // "Writting" is the status line's own spelling, kept on purpose: do not correct it.
  ShowStatus(Joined({"Writting : ", kLegacyConfigFile}));
  DosFile file;
  // The status line spells the name as the board does; the file system is given
  // the run's own spelling.
  CheckIo(DosCreate(file, kLegacyConfigOnDisk));
  CheckIo(DosWrite(file, LegacyConfigBytes()));
  CheckIo(DosClose(file));
}
