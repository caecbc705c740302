// SPDX-License-Identifier: MIT
// Where the run itself would stop on a board, before it writes what it should: an
// input it may not open for reading and writing (the run opens its inputs so), or
// a product it may not replace, or may not create in the board's directory. A file
// is read-only for the run, whoever runs it, when its owner may not write it (on
// Windows, its read-only attribute); the host also refuses a file or a directory
// that the running user may not write; a directory under a file's name cannot be
// opened as one either. Each ends the run with error 005.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspect/json_writer.h"

struct RunStop {
  std::string file;  // as found in the board's directory
  std::string kind;  // as the board spells it
  int error;         // the run's error code
  std::string why;
  std::vector<std::string> writes;  // the products written before the stop
};

// The first stop of the run on the board in `directory`, in the order the run
// opens its files, or none. `inputs` are the input files present, in that order,
// each as found.
std::optional<RunStop> RunStopOn(const std::string& directory,
                                 const std::vector<std::pair<std::string, std::string>>& inputs);

// "The run would stop with error 005 at TarvaCFG.Dat: ...; it writes neither
// Config.Bbs nor Varnolek.Ctl", without the line end.
std::string RunStopLine(const RunStop& stop);

// {"file", "kind", "error", "why", "writes"}
void WriteRunStop(JsonWriter& json, const RunStop& stop);
