// revertor-inspect: lists the fields of Config.Bbs and of the board's four input
// files, as the conversion reads and writes them.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "inspect/inspect_file.h"

namespace {

constexpr char kHelp[] =
    "Usage: revertor-inspect FILE...\n"
    "\n"
    "Lists the fields of the files that revertor reads and writes, one field or table\n"
    "entry to a line, with its offset: Config.Bbs (the general block, the event table\n"
    "and the message area table), and the fields that the conversion reads from\n"
    "TarvaCFG.Dat, MsgCFG.Dat, EventCFG.Dat and FileCFG.Dat. The kind of each file is\n"
    "told by its name, without regard to letter case, or else by its size; it must have\n"
    "the size of its kind. Runs of empty table entries are shown as one line. Files are\n"
    "only read.\n"
    "\n"
    "Exit status: 0 when every file was listed; 64 for a wrong argument; 65 for a file\n"
    "of no kind or of the wrong size; 66 for a file that is missing or cannot be read;\n"
    "74 when the listing cannot be written. A later file is still listed after a bad\n"
    "one; the status is that of the first failure.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

constexpr char kUsage[] = "usage: revertor-inspect FILE... (or --help)\n";

bool Print(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

int OutputFailed() {
  std::fprintf(stderr, "revertor-inspect: standard output: %s\n", std::strerror(errno));
  return kOutputError;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (!options_done && argument == "--") {
      options_done = true;
    } else if (!options_done && argument == "--help") {
      return Print(kHelp) ? kInspected : OutputFailed();
    } else if (!options_done && argument == "--version") {
      return Print("revertor-inspect " REVERTOR_VERSION "\n") ? kInspected : OutputFailed();
    } else if (!options_done && argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr, "revertor-inspect: unknown option %s; %s", argument.c_str(), kUsage);
      return kUsageError;
    } else {
      files.push_back(argument);
    }
  }
  if (files.empty()) {
    std::fputs(kUsage, stderr);
    return kUsageError;
  }

  int status = kInspected;
  bool listed_one = false;
  for (const std::string& file : files) {
    Inspection inspection = InspectFile(file);
    if (inspection.status != kInspected) {
      std::fprintf(stderr, "revertor-inspect: %s\n", inspection.error.c_str());
      if (status == kInspected) status = inspection.status;
      continue;
    }
    if (!Print((listed_one ? "\n" : "") + inspection.listing)) return OutputFailed();
    listed_one = true;
  }
  return status;
}
