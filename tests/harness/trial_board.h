// SPDX-License-Identifier: MIT
// The board of the break and termination trials, with products left by an earlier
// run, and what a trial finds in the directory afterwards.
//
// The inputs are chosen so that both products are known exactly without running the
// program: empty general, message area and event files (so Config.Bbs is the record
// of a zero board, 9711 bytes) and 200 listed file areas, whose control file of 8600
// bytes is written in more than one piece. The earlier run's products differ from
// the new ones in content but not in the size of Config.Bbs, so only a check of
// every byte tells them apart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/pty_screen.h"

namespace trial {

// Writes the four inputs and the earlier run's Config.BBs and Varnolek.Ctl.
void WriteBoard(const std::filesystem::path& directory);

const std::vector<std::uint8_t>& OldConfig();
const std::vector<std::uint8_t>& NewConfig();
const std::vector<std::uint8_t>& OldControlFile();
const std::vector<std::uint8_t>& NewControlFile();

// What a product file holds after a trial: "as before", "complete" (the new
// product, byte for byte), "missing", or "damaged" with its size.
std::string ProductState(const std::filesystem::path& file, const std::vector<std::uint8_t>& old,
                         const std::vector<std::uint8_t>& complete);

// The entries of `directory` that are neither an input nor a product, such as a
// temporary file of an unfinished product.
std::vector<std::string> StrayEntries(const std::filesystem::path& directory);

// Empty when the four inputs hold what WriteBoard put there; otherwise which not.
std::string InputsChanged(const std::filesystem::path& directory);

// What a trial came to: how the run ended, what each product holds, what else was
// left in the directory, and whether the terminal was given back.
struct Outcome {
  std::string ending;  // "exit 255", "signal SIGTERM", ...
  std::string config;
  std::string control_file;
  std::vector<std::string> stray;
  std::string terminal;        // empty when given back
  std::string inputs;          // empty when unchanged
  bool sent = false;           // whether the action was taken before the run ended
  bool before_output = false;  // taken before the run's first output, or with none
  double moment = 0;           // when it was taken, from the run's first output
};

// The run's first output: the screen clear that follows the start-up of the console
// and of the break rule.
inline const std::string kFirstOutput = "\x1b[2J";

// When a trial acts: `delay_seconds` after the output first holds `after_output`.
struct Moment {
  std::string after_output;
  double delay_seconds = 0;
  std::string name;  // for the test's name: "At0370ms", "AtWritingConfig"
};

// The start of the process, before it can have installed anything; `count` moments
// `spacing` apart from `offset` after the run's first output; then the moments at
// which the file areas start to be read and each product starts to be written, as
// soon as its status line is seen.
std::vector<Moment> Moments(int count, double spacing, double offset = 0);

Outcome Examine(const std::filesystem::path& directory, const PtyRun& run);

// Empty when each product is as before or complete, Config.Bbs complete only with
// the control file complete (which is written first), nothing is left behind, the
// terminal is given back and the inputs are unchanged; otherwise what is wrong.
std::string ProductsProblem(const Outcome& outcome);

// One line for the trial tables: "TRIAL <kind> at 0.550 s: exit 255; ...".
std::string Describe(const std::string& kind, const Moment& moment, const Outcome& outcome);

}  // namespace trial
