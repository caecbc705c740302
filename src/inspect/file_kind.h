// SPDX-License-Identifier: MIT
// The five kinds of file the inspector reads: the board's four input files and
// Config.Bbs. A file's kind is told by its name, without regard to letter case as
// on the DOS system the files come from; a file whose name is none of the five
// (a copy kept under another name) is told by its size, since no two kinds share
// one. A file told by its size has its kind's size; an input file told by its name
// may have any size, since the run reads it as far as it goes (what is missing
// reads as zeros, what lies beyond the records is not read). Config.Bbs, which the
// run writes whole, must have its size either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/record_fields.h"
#include "rules/board_files.h"

struct LossList;

struct FileKindInfo {
  BoardFile file;
  std::string_view name;  // as the board and the conversion spell it
  std::size_t size;       // of the whole file: every record, no more
  std::string_view what;
  bool read_by_the_run;  // an input file, read record by record
  // Above an input file's listing, in place of its sections' titles: which of its
  // fields are shown.
  std::string_view lead;
  // The file's fields, from its bytes as the run reads them.
  std::vector<Section> (*sections)(std::span<const std::uint8_t> bytes);
  // What the conversion loses of an input file, added to `losses`; nothing for
  // Config.Bbs.
  void (*losses)(std::span<const std::uint8_t> bytes, LossList& losses);
};

// The kind of a file called `file_name` (no directory) of `size` bytes, or nullptr
// with `error` saying why it has none.
const FileKindInfo* KindOfFile(std::string_view file_name, std::uintmax_t size, std::string& error);

// The kind of the board's file `file` (one of the input files or Config.Bbs).
const FileKindInfo& InfoOf(BoardFile file);
