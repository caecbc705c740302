// SPDX-License-Identifier: MIT
// The texts a run shows, as the tests expect to see them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline const std::string kBannerText =
    "Revertor; Zuvovazu Backwards Conversion program, Version 0.1 beta";
inline const std::string kCreditText = "(C) 2026 the Revertor developers";

inline const std::string kReadingGeneral = "Reading : TarvaCFG.Dat";
inline const std::string kReadingMessages = "Reading : MsgCFG.Dat";
inline const std::string kReadingEvents = "Reading : EventCFG.Dat";
inline const std::string kReadingFileAreas = "Reading : FileCFG.Dat";
inline const std::string kWritingControlFile = "Writting : Varnolek.Ctl";
inline const std::string kWritingConfig = "Writting : Config.Bbs";

inline const std::string kMissingGeneral = "Error : Missing TarvaCFG.Dat File, Program Aborting.";
inline const std::string kMissingMessages = "Error : Missing MsgCFG.Dat File, Program Aborting.";
inline const std::string kMissingEvents = "Error : Missing EventCFG.Dat File";
inline const std::string kMissingFileAreas = "Error : Missing FileCFG.Dat File";

// The files of a board in the order the run takes them, with each one's status text.
struct FileStep {
  std::string file;
  std::string text;
};

inline const std::vector<FileStep> kFileSteps = {
    {"TarvaCFG.Dat", kReadingGeneral},     {"MsgCFG.Dat", kReadingMessages},
    {"EventCFG.Dat", kReadingEvents},      {"FileCFG.Dat", kReadingFileAreas},
    {"Varnolek.Ctl", kWritingControlFile}, {"Config.BBs", kWritingConfig},
};

// The transcript of a run with every input present up to the status text of `file`.
inline std::vector<std::string> TextsUpTo(const std::string& file) {
  std::vector<std::string> texts = {kBannerText, kCreditText};
  for (const FileStep& step : kFileSteps) {
    texts.push_back(step.text);
    if (step.file == file) break;
  }
  return texts;
}

// `text` as a regular expression that matches exactly it.
inline std::string Literally(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// The run-time error message pattern: "Runtime error 005 at 3A7C:0041." and CR LF.
inline std::string RuntimeErrorPattern(int code) {
  char digits[4];
  digits[0] = static_cast<char>('0' + code / 100 % 10);
  digits[1] = static_cast<char>('0' + code / 10 % 10);
  digits[2] = static_cast<char>('0' + code % 10);
  digits[3] = 0;
  return std::string("Runtime error ") + digits + " at [0-9A-F]{4}:[0-9A-F]{4}\\.";
}
