// SPDX-License-Identifier: MIT
#include "run/legacy_config.h"

#include "host/dos_file.h"
#include "rules/board_files.h"
#include "run/failure_rule.h"
#include "run/work_buffers.h"
#include "run/write_at.h"

void WriteLegacyConfig() {
  // "Writting" is the status line's own spelling, kept on purpose: do not correct it.
  ShowStatus(Joined({"Writting : ", kLegacyConfigFile}));
  DosFile file;
  // The status line spells the name as the board does; the file system is given
  // the run's own spelling.
  CheckFile(DosCreate(file, kLegacyConfigOnDisk), "create", kLegacyConfigOnDisk);
  CheckFile(DosWrite(file, LegacyConfigBytes()), "write", kLegacyConfigOnDisk);
  CheckFile(DosClose(file), "replace", kLegacyConfigOnDisk);
}
