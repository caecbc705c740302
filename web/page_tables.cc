// SPDX-License-Identifier: MIT
// Writes the page's tables, an ES module, from the programs' own: the board's six
// files and the exit statuses in words, so that the page's script types none of
// them again.
//
//   page_tables OUTPUT
#include <cstdio>
#include <string>
#include <string_view>

#include "host/exit_statuses.h"
#include "rules/board_files.h"

namespace {

// The texts are ASCII; quotes, backslashes and control characters are escaped all
// the same.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// The page's name of each file, by which it asks for one.
std::string_view IdOf(BoardFile file) {
  switch (file) {
    case BoardFile::kGeneralSettings:
      return "generalSettings";
    case BoardFile::kMessageAreas:
      return "messageAreas";
    case BoardFile::kEvents:
      return "events";
    case BoardFile::kFileAreas:
      return "fileAreas";
    case BoardFile::kControl:
      return "control";
    case BoardFile::kLegacy:
      return "legacy";
  }
  return "";
}

std::string_view UseOf(BoardFileUse use) {
  switch (use) {
    case BoardFileUse::kRequired:
      return "required";
    case BoardFileUse::kOptional:
      return "optional";
    case BoardFileUse::kWritten:
      return "written";
  }
  return "";
}

std::string Tables() {
  std::string out =
      "// SPDX-License-Identifier: MIT\n"
      "// Written by the build (web/page_tables.cc) from the programs' own tables,\n"
      "// rules/board_files.h and host/exit_statuses.h: change those, not this.\n"
      "\n"
      "// The board's files: the four inputs in the order the run reads them, then the\n"
      "// two products; `name` as the run opens or creates it, `shown` as it names it.\n"
      "export const kBoardFiles = [\n";
  for (const BoardFileRow& row : kBoardFiles)
    out += "  {id: " + Quoted(IdOf(row.file)) + ", name: " + Quoted(row.on_disk) +
           ", shown: " + Quoted(row.shown) + ", use: " + Quoted(UseOf(row.use)) + "},\n";
  out +=
      "];\n"
      "\n"
      "// The exit statuses in words.\n"
      "export const kExitStatusWords = [\n";
  for (const ExitStatusMeaning& row : kExitStatusMeanings)
    if (!row.words.empty())
      out += "  [" + std::to_string(row.status) + ", " + Quoted(row.words) + "],\n";
  out +=
      "];\n\n// Any other device error: the words and its number.\nexport const kDeviceErrors = "
      "{first: " +
      std::to_string(kDosDeviceError) + ", last: " + std::to_string(kDosGeneralFailure) +
      ", words: " + Quoted(kOtherDeviceErrorWords) + "};\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: page_tables OUTPUT\n", stderr);
    return kUsageError;
  }
  std::string tables = Tables();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(tables.data(), 1, tables.size(), out) != tables.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return kOutputError;
  }
  return 0;
}
