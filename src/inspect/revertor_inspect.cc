// SPDX-License-Identifier: MIT
// revertor-inspect: lists the fields of Config.Bbs and of the board's four input
// files, as the conversion reads and writes them; tells what the conversion of a
// board loses, and what differs between two files of one kind.

#include <clocale>
#include <string>
#include <vector>

#include "host/program_text.h"
#include "host/standard_streams.h"
#include "inspect/code_page_437.h"
#include "inspect/conversion_losses.h"
#include "inspect/file_diff.h"
#include "inspect/fit_width.h"
#include "inspect/inspect_file.h"
#include "inspect/json_text.h"
#include "inspect/name_text.h"
#include "rules/version_notice.h"

namespace {

constexpr char kHelp[] =
    "Usage: revertor-inspect [--json] FILE...\n"
    "       revertor-inspect [--json] --losses [DIR]\n"
    "       revertor-inspect [--json] --diff A B\n"
    "\n"
    "Lists the fields of the files that revertor reads and writes, one field or table\n"
    "entry to a line, with its offset: Config.Bbs (the general block, the event table\n"
    "and the message area table), and the fields that the conversion reads from\n"
    "TarvaCFG.Dat, MsgCFG.Dat, EventCFG.Dat and FileCFG.Dat. The kind of each file is\n"
    "told by its name, without regard to letter case, or else by its size. An input\n"
    "file told by its name is read as the run reads it, whatever its size, with a\n"
    "note on the bytes missing or extra; Config.Bbs must have its size. Runs of empty\n"
    "table entries are shown as one line. Texts are shown in code page 437 when the\n"
    "locale is UTF-8. Files are only read.\n"
    "\n"
    "  --losses [DIR]  list every value of the board in DIR (by default the current\n"
    "                  directory) that Config.Bbs and Varnolek.Ctl cannot hold whole\n"
    "  --diff A B      list the fields that differ between two files of one kind\n"
    "  --json          write one JSON document instead of the text\n"
    "  -h, --help      show this text and exit\n"
    "  --version       show the version and exit\n"
    "  --              end the options: what follows are files, even if named -x\n"
    "\n"
    "Exit status of a listing: 0 when every file was listed; 64 for a wrong argument;\n"
    "65 for a file of no kind or of the wrong size; 66 for a file that is missing or\n"
    "cannot be read; 74 when the listing cannot be written. A later file is still\n"
    "listed after a bad one; the status is that of the first failure.\n"
    "Exit status of --losses and --diff, as diff gives it: 0 nothing lost, or the\n"
    "same; 1 something lost, or different; 2 a file cannot be read or compared, or\n"
    "the run would stop before it writes anything.\n";

constexpr char kUsage[] =
    "usage: revertor-inspect [--json] FILE... | --losses [DIR] | --diff A B (or --help)\n";

enum class Mode { kList, kLosses, kDiff };

// Why the last text could not be written to standard output.
std::string output_trouble;

bool Print(const std::string& text) {
  return WriteStandardText(StandardStream::kOutput, text, output_trouble);
}

// The width of the terminal that standard error goes to, 0 off a terminal. Its
// lines, which hold names among the program's words, are broken at blanks to fit,
// as the headings of the reports are.
int error_width = 0;

// Standard error is the last resort: a text that cannot be written there is lost.
void PrintToStandardError(const std::string& text) {
  std::string lost;
  WriteStandardText(StandardStream::kError, WrapEachLine(text, error_width, 2), lost);
}

// One line on standard error. Its names, and any other byte a terminal would act
// on, are shown escaped (see name_text.h).
void PrintError(const std::string& line) {
  PrintToStandardError("revertor-inspect: " + ShownName(line) + "\n");
}

int OutputFailed() {
  PrintError("standard output: " + output_trouble);
  return kOutputError;
}

int UsageError(const std::string& why) {
  PrintToStandardError("revertor-inspect: " + ShownName(why) + "; " + kUsage);
  return kUsageError;
}

// A report that could not be made ends with 2, the reason on standard error and,
// for --json, in a document of its own, so that a script always has one to read.
int Report(const ReportResult& result, bool as_json) {
  if (result.status == kTrouble && !result.error.empty()) {
    PrintError(result.error);
    if (as_json && !Print(JsonErrorDocument(result.error))) return OutputFailed();
    return kTrouble;
  }
  return Print(result.output) ? result.status : OutputFailed();
}

// Each file is written as soon as it is listed, so memory stays that of one file
// however many are named. A file that cannot be listed is named in the JSON
// document with its error; the status is that of the first failure.
int ListFiles(const std::vector<std::string>& files, bool as_json) {
  int status = kInspected;
  bool first = true;
  if (as_json && !Print("{\"format\":" + JsonString(kJsonFormat) + ",\"files\":["))
    return OutputFailed();
  for (const std::string& file : files) {
    Inspection inspection = InspectFile(file, as_json);
    if (inspection.status != kInspected) {
      PrintError(inspection.error);
      if (status == kInspected) status = inspection.status;
      if (as_json && !Print((first ? "" : ",") + FailedFileJson(file, inspection)))
        return OutputFailed();
    } else if (!Print((first     ? ""
                       : as_json ? ","
                                 : "\n") +
                      CutToWidth(inspection.listing, OutputWidth))) {
      return OutputFailed();
    }
    first = false;
  }
  if (as_json && !Print("]}\n")) return OutputFailed();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the locale's files, or any other, are opened.
  if (FillClosedStandardStreams() != kDosOk) {
    PrintError("/dev/null cannot be opened in place of a closed standard stream");
    return kOutputError;
  }
  std::setlocale(LC_CTYPE, "");
  ShowCodePage437InUtf8Locale();
  error_width = TerminalColumns(StandardStream::kError);

  Mode mode = Mode::kList;
  bool as_json = false;
  std::vector<std::string> operands;
  bool options_done = false;
  for (const std::string& argument : ProgramArguments(argc, argv)) {
    if (!options_done && argument == "--") {
      options_done = true;
    } else if (!options_done && (argument == "--help" || argument == "-h")) {
      return Print(kHelp) ? kInspected : OutputFailed();
    } else if (!options_done && argument == "--version") {
      std::string version = "revertor-inspect " REVERTOR_VERSION "\n";
      return Print(version + kVersionNotice) ? kInspected : OutputFailed();
    } else if (!options_done && argument == "--json") {
      as_json = true;
    } else if (!options_done && (argument == "--losses" || argument == "--diff")) {
      Mode chosen = argument == "--losses" ? Mode::kLosses : Mode::kDiff;
      if (mode != Mode::kList && mode != chosen)
        return UsageError("--losses and --diff do not go together");
      mode = chosen;
    } else if (!options_done && argument.size() > 1 && argument[0] == '-') {
      return UsageError("unknown option " + argument);
    } else {
      operands.push_back(argument);
    }
  }

  // On a terminal the text is fitted to its width; JSON and text off a terminal
  // stay whole.
  OutputWidth = as_json ? 0 : TerminalColumns(StandardStream::kOutput);
  switch (mode) {
    case Mode::kLosses:
      if (operands.size() > 1) return UsageError("--losses takes one directory at most");
      return Report(FindLosses(operands.empty() ? "." : operands[0], as_json), as_json);
    case Mode::kDiff:
      if (operands.size() != 2) return UsageError("--diff takes two files");
      return Report(CompareFiles(operands[0], operands[1], as_json), as_json);
    case Mode::kList:
      break;
  }
  if (operands.empty()) {
    PrintToStandardError(kUsage);
    return kUsageError;
  }
  return ListFiles(operands, as_json);
}
