// SPDX-License-Identifier: MIT
// Runs the real revertor binary as a child process in a directory, with its output
// captured through a pipe (so it writes the plain transcript, not the screen).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct RunResult {
  int exit_status = -1;   // the exit code, or -1 when a signal ended the process
  int signal_number = 0;  // the signal that ended it, if one did
  std::string output;     // standard output
  std::string errors;     // standard error
  double seconds = 0;     // wall time
  // Of that time, how long the run (or the test reading its output) was ready to go
  // on but waited for a processor, as on a busy machine: what the run took on its
  // own is at least `seconds - waiting_seconds`.
  double waiting_seconds = 0;
};

struct RunOptions {
  std::vector<std::string> arguments;
  // Extra "NAME=value" entries for the environment (TERM is dumb unless given).
  std::vector<std::string> environment;
  // A command and its arguments that the binary runs under, for example setpriv.
  std::vector<std::string> wrapper;
  // Whether a revertor run keeps its pauses where the test's family has them cut
  // short (harness/short_pauses.h): set by a test that checks how long the run takes.
  bool real_pauses = false;
};

RunResult RunRevertor(const std::filesystem::path& directory, const RunOptions& options = {});

// Runs another program of the project (the inspector, the sample generator) the same
// way: in `directory`, with standard input empty and both outputs captured.
RunResult RunProgram(const std::filesystem::path& program, const std::filesystem::path& directory,
                     const RunOptions& options = {});

// Runs the test build's revertor-inspect with `arguments` (in place of those of
// `options`) in `directory`; a JSON document it writes must match its schema.
RunResult RunInspector(const std::filesystem::path& directory, std::vector<std::string> arguments,
                       RunOptions options = {});

// Options whose environment sets LANG to `lang` ("LANG=C.UTF-8") and empties LC_ALL
// and LC_CTYPE, so that LANG alone decides the character set.
RunOptions InLocale(const std::string& lang);

// The lines of the plain transcript, without their line ends.
std::vector<std::string> LinesOf(const std::string& output);
