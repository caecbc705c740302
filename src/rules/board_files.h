// SPDX-License-Identifier: MIT
// The six files of a board's conversion: the four input files, in the order the run
// reads them, and the two it writes. Each has one name; Config.Bbs is given to the
// file system with its own spelling of the letters, and shown in the status line
// and by the inspector as the board spells it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

inline constexpr char kGeneralSettingsFile[] = "TarvaCFG.Dat";
inline constexpr char kMessageAreaFile[] = "MsgCFG.Dat";
inline constexpr char kEventFile[] = "EventCFG.Dat";
inline constexpr char kFileAreaFile[] = "FileCFG.Dat";
inline constexpr char kControlFile[] = "Varnolek.Ctl";
inline constexpr char kLegacyConfigFile[] = "Config.Bbs";
// Config.Bbs as the run creates it.
inline constexpr char kLegacyConfigOnDisk[] = "Config.BBs";

enum class BoardFile { kGeneralSettings, kMessageAreas, kEvents, kFileAreas, kControl, kLegacy };

// What the run does with a file.
enum class BoardFileUse {
  kRequired,  // read; the run converts nothing without it
  kOptional,  // read when it is there; its step is skipped when it is not
  kWritten,   // a product
};

struct BoardFileRow {
  BoardFile file;
  std::string_view on_disk;  // the name the run opens or creates
  std::string_view shown;    // the name the status lines and the inspector show
  BoardFileUse use;
};

// clang-format off
inline constexpr BoardFileRow kBoardFiles[] = {
//   FILE                          ON DISK               SHOWN                 USE
    {BoardFile::kGeneralSettings,  kGeneralSettingsFile, kGeneralSettingsFile, BoardFileUse::kRequired},
    {BoardFile::kMessageAreas,     kMessageAreaFile,     kMessageAreaFile,     BoardFileUse::kRequired},
    {BoardFile::kEvents,           kEventFile,           kEventFile,           BoardFileUse::kOptional},
    {BoardFile::kFileAreas,        kFileAreaFile,        kFileAreaFile,        BoardFileUse::kOptional},
    {BoardFile::kControl,          kControlFile,         kControlFile,         BoardFileUse::kWritten},
    {BoardFile::kLegacy,           kLegacyConfigOnDisk,  kLegacyConfigFile,    BoardFileUse::kWritten},
};
// clang-format on

// The input files come first, in the order the run reads them.
inline constexpr std::size_t kInputFileCount = 4;

constexpr bool BoardFilesInOrder() {
  std::size_t index = 0;
  for (const BoardFileRow& row : kBoardFiles) {
    if (static_cast<std::size_t>(row.file) != index) return false;
    if ((row.use == BoardFileUse::kWritten) != (index >= kInputFileCount)) return false;
    ++index;
  }
  return index == kInputFileCount + 2;
}
static_assert(BoardFilesInOrder());

constexpr const BoardFileRow& BoardFileOf(BoardFile file) {
  return kBoardFiles[static_cast<std::size_t>(file)];
}

// The four input files, in the order the run reads them.
constexpr std::span<const BoardFileRow, kInputFileCount> InputFiles() {
  return std::span<const BoardFileRow>(kBoardFiles).first<kInputFileCount>();
}
