// SPDX-License-Identifier: MIT
// A program that keeps running while a test acts around it, as `revertor --watch`
// does: started in a directory with its standard output and error going to files of
// a scratch directory of its own, read while it runs, and ended by a signal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "harness/board_fixture.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

class WatchProcess {
 public:
  // Starts `program` (with `options`' wrapper, arguments and environment, TERM dumb
  // unless given) in `directory`.
  WatchProcess(const std::filesystem::path& program, const std::filesystem::path& directory,
               const RunOptions& options);
  // Kills the program if it still runs.
  ~WatchProcess();
  WatchProcess(const WatchProcess&) = delete;
  WatchProcess& operator=(const WatchProcess&) = delete;

  // What it has written so far.
  std::string Output() const;
  std::string Errors() const;
  // How often `text` occurs in its output so far.
  int Count(const std::string& text) const;
  // Waits until `text` occurs `times` times in its output, for at most `seconds`.
  bool WaitFor(const std::string& text, int times, double seconds) const;

  // Sends `signal_number` and waits for the end, at most `seconds`; the result has
  // the status, the output, the errors and the seconds from the signal to the end.
  RunResult Stop(int signal_number, double seconds = 10);
  // Waits for the end without a signal, at most `seconds`.
  RunResult Wait(double seconds);

  pid_t pid() const { return pid_; }

 private:
  ScratchDir logs_;
  pid_t pid_ = -1;
};

// Waits until `condition` holds, checking every 10 ms, for at most `seconds`.
template <typename Condition>
bool WaitUntil(Condition condition, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The bytes of the file at `path`, or "" when it cannot be read.
std::string FileText(const std::filesystem::path& path);

// The boards and saves of the watch's trials.

// The board of every field, under the name `name`.
fixture::Board BoardNamed(const std::string& name);

// What a single run of the Linux build writes for `board`.
struct SingleRun {
  std::string legacy;      // Config.BBs
  std::string control;     // Varnolek.Ctl
  std::string transcript;  // standard output
};
SingleRun SingleRunOf(const fixture::Board& board);

// Writes `board`'s file `name` into `directory` under a name of its own (ending in
// `tag`), ready to be renamed over the board's file; gives its path.
std::filesystem::path StageSave(const std::filesystem::path& directory, const fixture::Board& board,
                                const std::string& name, const std::string& tag = ".new");

// Writes `board`'s file `name` beside the board's own, then renames it over
// `on_board`, as a setup program saves.
void SaveRenamed(const std::filesystem::path& directory, const fixture::Board& board,
                 const std::string& name, const std::string& on_board);

// Overwrites the first `count` bytes of `path` with those of `board`'s file `name`,
// in place, without truncating it.
void WriteInPlace(const std::filesystem::path& path, const fixture::Board& board,
                  const std::string& name, std::size_t count);
