// SPDX-License-Identifier: MIT
// The list of what the conversion loses, filled file by file by the finders of
// conversion_losses.cc and general_losses.cc, and written as text or as JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "inspect/byte_runs.h"
#include "inspect/field_text.h"
#include "inspect/file_summary.h"
#include "inspect/run_stop.h"

// One input value that Config.Bbs or Varnolek.Ctl cannot hold whole.
struct Loss {
  std::string code;                   // what kind of loss, for scripts: "text-cut", "never-read"
  std::size_t record;                 // from 1; 0 for the general record and for a file as a whole
  std::optional<std::size_t> offset;  // in the file; none for a file as a whole
  std::string field;  // "Text13", "Groups[3]"; "bytes 45 .. 111" for bytes no field holds
  std::string what;   // what happens to it: "cut to 16 characters"
  std::optional<FieldValue> input;
  std::string kept_field = {};  // the product's field that keeps part of it, if one does
  std::optional<FieldValue> kept = {};
  // The number the sentence names (a capacity, a count of bytes), and what the kept
  // text reads back as, where the loss has them.
  std::optional<std::int64_t> number = {};
  std::optional<std::string> reads_as = {};
  std::string file = {};  // filled in by LossList::Add: the name found
  std::string kind = {};  // and the file's kind, as the board spells it
};

// Whether every byte is 0: a stretch of zeros loses nothing.
bool AllZero(std::span<const std::uint8_t> bytes);

// The stretches of a record that the conversion reads, each [from, from + size).
struct ReadStretches {
  ByteRuns read;
  void Add(std::size_t from, std::size_t size);
  // The stretches of a record of `size` bytes that no read stretch touches.
  ByteRuns Unread(std::size_t size) const;
};

struct LossList {
  std::string file;  // the file whose losses are being added, as found
  std::string kind;  // its kind's name
  std::vector<Loss> losses;

  void Add(Loss loss);
  // One loss for each unread stretch of `record`, which starts at `at` of the
  // file, that holds a byte other than 0.
  void NeverRead(std::span<const std::uint8_t> record, std::size_t at, std::size_t number,
                 const ReadStretches& stretches);
  bool Empty() const { return losses.empty(); }

  // The losses of each file in offset order, the files in the order they were added.
  void Sort();

  // The report: a heading line, the skipped files, then one aligned row per loss.
  // A run that would stop is said first.
  std::string Text(const std::string& directory, const std::vector<std::string>& skipped,
                   const std::optional<RunStop>& stop) const;
  // {"directory", "skipped": [names], "files": [the files read], "losses": [{"file",
  // "kind", "code", "record", "offset", "field", "what", "number", "input", "kept":
  // {"field", "value"}, "reads_as"}]}, every member there, null where it has no value.
  std::string Json(const std::string& directory, const std::vector<std::string>& skipped,
                   const std::vector<FileSummary>& files, const std::optional<RunStop>& stop) const;
};
