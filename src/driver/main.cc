// SPDX-License-Identifier: MIT
// revertor: converts a board's configuration back to the legacy layout, in the
// current directory or the one named by -C.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "driver/conversion_run.h"
#include "driver/watch_run.h"
#include "host/exit_statuses.h"
#include "host/program_text.h"
#include "host/working_directory.h"
#include "rules/version_notice.h"

namespace {

constexpr char kHelp[] =
    "Usage: revertor [-C DIR] [-w]\n"
    "       revertor [-h | --help | --version]\n"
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
    "  64       wrong argument, or a directory that -C cannot enter; nothing read\n"
    "           or written\n"
    "  74       this text or the version could not be written\n"
    "\n"
    "  -C DIR, --directory=DIR\n"
    "              convert the board in DIR (several: each from the one before)\n"
    "  -w, --watch convert, then convert again whenever an input file's content\n"
    "              changes, until stopped with Ctrl-C or SIGTERM (status 0)\n"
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

bool IsHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

bool IsVersion(std::string_view argument) { return argument == "--version"; }

// A name from the command line, with control characters as \xNN so that the message
// cannot move the cursor or change the terminal's colours.
void PutShown(std::string_view text) {
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      std::fprintf(stderr, "\\x%02x", byte);
    else
      std::fputc(byte, stderr);
  }
}

// Names the argument that was not understood.
int UsageError(std::string_view argument) {
  std::fputs("revertor: argument '", stderr);
  PutShown(argument);
  std::fputs(
      "' not understood; run revertor with no arguments in the board's directory, or see "
      "revertor --help\n",
      stderr);
  return kUsageError;
}

int MissingDirectory(std::string_view option) {
  std::fputs("revertor: option '", stderr);
  PutShown(option);
  std::fputs("' needs a directory; see revertor --help\n", stderr);
  return kUsageError;
}

// As make and tar do: the directory named, and why it could not be entered.
int DirectoryRefused(std::string_view directory, const std::string& why) {
  std::fputs("revertor: cannot change to directory '", stderr);
  PutShown(directory);
  std::fprintf(stderr, "': %s\n", why.c_str());
  return kUsageError;
}

struct Request {
  std::vector<std::string> directories;  // in the order given
  bool watch = false;
};

// Reads the options of a conversion: -C DIR, -CDIR, --directory=DIR, --directory DIR,
// -w, --watch. Gives 0, or the status of the usage error it reported.
int ReadRequest(const std::vector<std::string>& arguments, Request& request) {
  constexpr std::string_view kLong = "--directory";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (argument == "-w" || argument == "--watch") {
      request.watch = true;
      continue;
    }
    std::string directory;
    if (argument == "-C" || argument == kLong) {
      if (i + 1 == arguments.size()) return MissingDirectory(argument);
      directory = arguments[++i];
    } else if (argument.starts_with("-C")) {
      directory = argument.substr(2);
    } else if (argument.starts_with("--directory=")) {
      directory = argument.substr(kLong.size() + 1);
    } else {
      return UsageError(argument);
    }
    // An empty name would leave the run where it is, which is not what was asked.
    if (directory.empty()) return MissingDirectory(argument.starts_with("--") ? kLong : "-C");
    request.directories.push_back(directory);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A program started with no name at all has no arguments to name either.
  if (argc < 2) return argc == 1 ? RunConversion() : kUsageError;
  std::vector<std::string> arguments = ProgramArguments(argc, argv);
  // Windows reads the command line again as UTF-16, which could in principle give
  // fewer arguments than the C runtime found: not a run with none.
  if (arguments.empty()) return UsageError("");
  bool answers = IsHelp(arguments[0]) || IsVersion(arguments[0]);
  if (answers && arguments.size() > 1) return UsageError(arguments[1]);
  if (IsHelp(arguments[0])) return Print(kHelp);
  if (IsVersion(arguments[0])) return Print("revertor " REVERTOR_VERSION "\n", kVersionNotice);

  Request request;
  if (int status = ReadRequest(arguments, request)) return status;
  for (const std::string& directory : request.directories) {
    std::string why;
    if (!EnterDirectory(directory, why)) return DirectoryRefused(directory, why);
  }
  return request.watch ? RunWatch() : RunConversion();
}
