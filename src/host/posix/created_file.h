// SPDX-License-Identifier: MIT
// What the host keeps of a file it is creating, beside the DosFile that the run
// holds: the product's directory, held open from the walk of its name, and how the
// new content reaches the product (a file with no name yet, or the old file
// rewritten in place from the bytes held here at the close). A file that was opened,
// not created, has none of it.
//
// The records live in a small table of the host's, one for each file being created
// at once, found by the DosFile's place; the run creates one product at a time.
#pragma once

#include <cstdint>
#include <vector>

struct DosFile;

struct CreatedFile {
  int directory = -1;     // the product's directory; the file's names are in it
  bool unnamed = false;   // written into a file that has no name yet
  bool in_place = false;  // the old file, rewritten at the close from `held`
  std::vector<std::uint8_t> held;
};

// A fresh record for `file`, which is being created; nullptr when as many files are
// being created already as the table holds.
CreatedFile* ClaimCreatedFile(const DosFile& file);

// The record of `file`, or nullptr for a file that is not being created.
CreatedFile* CreatedFileOf(const DosFile& file);

// Forgets the record of `file`, if it has one (its directory must be closed by then).
void ReleaseCreatedFile(const DosFile& file);
