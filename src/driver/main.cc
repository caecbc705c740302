// revertor: converts a board's configuration back to the legacy layout, in the
// current directory.

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "driver/conversion_run.h"

namespace {

// sysexits' usage error: no code of the run itself uses it.
constexpr int kUsageError = 64;

constexpr char kHelp[] =
    "Usage: revertor [--help | --version]\n"
    "\n"
    "Converts the board configuration in the current directory back to the legacy\n"
    "layout. Run with no arguments in the directory that holds TarvaCFG.Dat,\n"
    "MsgCFG.Dat, EventCFG.Dat and FileCFG.Dat; it writes Config.Bbs and, when\n"
    "FileCFG.Dat is present, Varnolek.Ctl. File names match without regard to case.\n"
    "\n"
    "Exit status: 0 when the run finished, or stopped because TarvaCFG.Dat or\n"
    "MsgCFG.Dat is missing; the run-time error code when a file operation failed\n"
    "(2 file not found, 5 access denied, 101 disk write error, 150-162 device error);\n"
    "203 when memory ran out; 255 after Ctrl-C; 64 for a wrong argument.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

int Print(const char* text) { return std::fputs(text, stdout) < 0 ? 1 : 0; }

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
