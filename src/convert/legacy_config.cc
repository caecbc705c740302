#include "convert/legacy_config.h"

#include "convert/work_buffers.h"
#include "platform/dos_file.h"
#include "runtime/failure_rule.h"
#include "runtime/write_at.h"

void WriteLegacyConfig() {
  // "Writting" is the status line's own spelling, kept on purpose: do not correct it.
  WriteAt(2, 24, TextOf("Writting : Config.Bbs"));
  DosFile file;
  // The status line spells the name "Config.Bbs"; the file system is given this one.
  CheckIo(DosCreate(file, "Config.BBs"));
  CheckIo(DosWrite(file, LegacyConfigBytes()));
  CheckIo(DosClose(file));
}
