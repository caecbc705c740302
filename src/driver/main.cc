// SPDX-License-Identifier: MIT
// revertor: converts a board's configuration back to the legacy layout, in the
// current directory.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/conversion_run.h"
#include "driver/exit_statuses.h"
#include "rules/version_notice.h"

namespace {

constexpr char kHelp[] =
    "Usage: revertor [-h | --help | --version]\n"
    "\n"
    "Converts the board configuration in the current directory back to the legacy\n"
    "layout. Run with no arguments in the directory that holds TarvaCFG.Dat,\n"
    "MsgCFG.Dat, EventCFG.Dat and FileCFG.Dat; it writes Config.Bbs and, when\n"
    "FileCFG.Dat is present, Varnolek.Ctl. File names match without regard to case.\n"
    "\n"
    "The two are replaced one by one, Varnolek.Ctl first, so a failure at Config.Bbs\n"
    "leaves the new Varnolek.Ctl beside the old Config.Bbs.\n"
    "\n"
    "Exit status:\n"
    "  0        finished, or stopped because TarvaCFG.Dat or MsgCFG.Dat is missing\n"
    "  2 to 6   a file operation failed: 2 file not found, 3 path not found, 4 too\n"
    "           many open files, 5 access denied, 6 invalid handle (output closed)\n"
    "  8, 80    seldom: the system had no memory for a file operation (8), a file\n"
    "           appeared just as the run created it under that name (80)\n"
    "  101      disk write error: a write was cut short (full disk, size limit)\n"
    "  150-162  device error: 150 plus the device error number\n"
    "  203      memory ran out\n"
    "  255      interrupted with Ctrl-C\n"
    "  64       wrong argument; nothing read or written\n"
    "  74       this text or the version could not be written\n"
    "\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n";

// A text that cannot be written is reported, as a full disk or a closed pipe would
// otherwise pass unnoticed.
int Print(const char* text, const char* more = "") {
  if (std::fputs(text, stdout) >= 0 && std::fputs(more, stdout) >= 0 && std::fflush(stdout) == 0)
    return 0;
  std::fprintf(stderr, "revertor: standard output: %s\n", std::strerror(errno));
  return kOutputError;
}

bool IsHelp(const char* argument) {
  return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

bool IsVersion(const char* argument) { return std::strcmp(argument, "--version") == 0; }

// Names the argument that was not understood, with control characters as \xNN so
// that the message cannot move the cursor or change the terminal's colours.
int UsageError(const char* argument) {
  std::fputs("revertor: argument '", stderr);
  for (const char* c = argument; *c != '\0'; ++c) {
    unsigned char byte = static_cast<unsigned char>(*c);
    if (byte < 0x20 || byte == 0x7f)
      std::fprintf(stderr, "\\x%02x", byte);
    else
      std::fputc(byte, stderr);
  }
  std::fputs(
      "' not understood; run revertor with no arguments in the board's directory, or see "
      "revertor --help\n",
      stderr);
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  // A program started with no name at all has no arguments to name either.
  if (argc < 2) return argc == 1 ? RunConversion() : kUsageError;
  bool answers = IsHelp(argv[1]) || IsVersion(argv[1]);
  if (answers && argc > 2) return UsageError(argv[2]);
  if (IsHelp(argv[1])) return Print(kHelp);
  if (IsVersion(argv[1])) return Print("revertor " REVERTOR_VERSION "\n", kVersionNotice);
  return UsageError(argv[1]);
}
