// SPDX-License-Identifier: MIT
// revertor-inspect: lists the fields of Config.Bbs and of the board's four input
// files, as the conversion reads and writes them; tells what the conversion of a
// board loses, and what differs between two files of one kind.

#include <getopt.h>

#include <clocale>
#include <string>
#include <vector>

#include "host/exit_statuses.h"
#include "host/program_text.h"
#include "host/standard_streams.h"
#include "inspect/code_page_437.h"
#include "inspect/conversion_losses.h"
#include "inspect/file_diff.h"
#include "inspect/fit_width.h"
#include "inspect/inspect_file.h"
#include "inspect/json_writer.h"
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
    "  --losses[=DIR]  list every value of the board in DIR (by default the current\n"
    "                  directory) that Config.Bbs and Varnolek.Ctl cannot hold whole;\n"
    "                  --losses DIR too\n"
    "  --diff A B      list the fields that differ between two files of one kind\n"
    "  --json          write one JSON document instead of the text\n"
    "  -h, --help      show this text and exit\n"
    "  --version       show the version and exit\n"
    "  --              end the options: what follows are files, even if named -x\n"
    "A long option may be shortened to any beginning that names it alone (--lo).\n"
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

// The options as getopt_long reads them, in GNU form: anywhere among the operands,
// --losses=DIR beside --losses DIR, and any unambiguous beginning of a long name.
// Its own messages are off, so that the inspector's are the same on every host.
enum OptionCode { kJsonOption = 256, kLossesOption, kDiffOption, kVersionOption };

constexpr option kLongOptions[] = {
    {"json", no_argument, nullptr, kJsonOption},
    {"losses", optional_argument, nullptr, kLossesOption},
    {"diff", no_argument, nullptr, kDiffOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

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

// What was wrong with the option getopt_long refused: `code` is what it found
// (optopt): a long option given an argument it takes none of, the byte of a short
// option it does not know (a char, so above 127 it may be negative), or 0 for a long
// option it does not know, which is then the word it was reading, `argument`.
std::string OptionTrouble(int code, const char* argument) {
  for (const option& known : kLongOptions)
    if (known.name != nullptr && known.val == code)
      return "option --" + std::string(known.name) + " takes no argument";
  if (code != 0) return "unknown option -" + std::string(1, static_cast<char>(code));
  return "unknown option " + std::string(argument);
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
  std::string document;
  JsonWriter json(document);
  if (as_json) {
    json.BeginObject().Member("format").String(kJsonFormat).Member("files").BeginArray();
    if (!Print(document)) return OutputFailed();
    document.clear();
  }
  for (const std::string& file : files) {
    Inspection inspection = InspectFile(file, as_json ? &json : nullptr);
    if (inspection.status != kInspected) {
      PrintError(inspection.error);
      if (status == kInspected) status = inspection.status;
    } else if (!as_json &&
               !Print((first ? "" : "\n") + CutToWidth(inspection.listing, OutputWidth))) {
      return OutputFailed();
    }
    first = false;
    // What the document holds so far goes out file by file.
    if (as_json && !Print(document)) return OutputFailed();
    document.clear();
  }
  if (as_json) {
    json.EndArray().EndObject();
    if (!Print(document + "\n")) return OutputFailed();
  }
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
  // getopt_long reads (and reorders) a list of its own: the arguments as UTF-8, after
  // a name of the program's own.
  std::vector<std::string> arguments = ProgramArguments(argc, argv);
  std::string name = "revertor-inspect";
  std::vector<char*> words = {name.data()};
  for (std::string& argument : arguments) words.push_back(argument.data());
  words.push_back(nullptr);
  const int word_count = static_cast<int>(words.size()) - 1;
  std::vector<std::string> operands;
  opterr = 0;
  optind = 0;  // from the start, whatever read the arguments before
  for (int code;
       (code = getopt_long(word_count, words.data(), "h", kLongOptions, nullptr)) != -1;) {
    if (code == 'h') return Print(kHelp) ? kInspected : OutputFailed();
    if (code == kVersionOption) {
      std::string version = "revertor-inspect " REVERTOR_VERSION "\n";
      return Print(version + kVersionNotice) ? kInspected : OutputFailed();
    }
    if (code == kJsonOption) {
      as_json = true;
    } else if (code == kLossesOption || code == kDiffOption) {
      Mode chosen = code == kLossesOption ? Mode::kLosses : Mode::kDiff;
      if (mode != Mode::kList && mode != chosen)
        return UsageError("--losses and --diff do not go together");
      mode = chosen;
      if (optarg != nullptr) operands.push_back(optarg);
    } else {
      return UsageError(OptionTrouble(optopt, words[optind - 1]));
    }
  }
  for (int word = optind; word < word_count; ++word) operands.push_back(words[word]);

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
