// revertor: converts a board's configuration back to the legacy layout, in the
// current directory.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/conversion_run.h"

namespace {

// sysexits' usage error and input/output error: no code of the run itself uses them.
constexpr int kUsageError = 64;
constexpr int kOutputError = 74;

constexpr char kHelp[] =
    "Usage: revertor [--help | --version]\n"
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
    "  203      memory for a buffer could not be had\n"
    "  255      interrupted with Ctrl-C\n"
    "  64       wrong argument; nothing read or written\n"
    "  74       this text or the version could not be written\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

// A text that cannot be written is reported, as a full disk or a closed pipe would
// otherwise pass unnoticed.
int Print(const char* text) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "revertor: standard output: %s\n", std::strerror(errno));
  return kOutputError;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return RunConversion();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Print(kHelp);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    return Print("revertor " REVERTOR_VERSION "\n");
  std::fputs(
      "usage: revertor [--help | --version] (run with no arguments in the board's directory)\n",
      stderr);
  return kUsageError;
}
