// SPDX-License-Identifier: MIT
#include "harness/watch_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "harness/child_environment.h"

// Runs a program in the background of a test and makes the file changes it should react to. The
// constructor spawns the child with its output going to files, which are read again in full at
// each query, so the count and wait calls need no pipe or reader thread. The child's process id is
// the shared state: it is set by the spawn, cleared once the child is reaped, and checked by the
// destructor. The free functions after the class build boards in scratch directories and put
// single files of them in place by rename or by overwriting.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

WatchProcess::WatchProcess(const std::filesystem::path& program,
                           const std::filesystem::path& directory, const RunOptions& options) {
  std::vector<std::string> argv = options.wrapper;
  argv.push_back(program.string());
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> entries{"TERM=dumb"};
  entries.insert(entries.end(), options.environment.begin(), options.environment.end());
  std::vector<std::string> env = ChildEnvironment({}, entries);

  std::string out = (logs_ / "output").string(), err = (logs_ / "errors").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added, so the three opens above resolve their paths
  // before the directory changes.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // No signal blocked and the stop signals at their defaults, whatever the test
  // runner was started with.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD})
    sigaddset(&signals, signal_number);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  // Without these flags the spawn ignores the mask and the default set stored above.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  auto argv_pointers = PointersTo(argv);
  auto env_pointers = PointersTo(env);
  // The p variant searches PATH for a name without a slash, so a wrapper can be given as plain
  // "sh".
  int spawned = posix_spawnp(&pid_, argv_pointers[0], &actions, &attributes, argv_pointers.data(),
                             env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // A throw here skips the destructor, so no kill or wait is tried for a child that never started.
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
}

WatchProcess::~WatchProcess() {
  // After a reaped child the id is -1, which kill would take as every process it may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaps the killed child, so that no zombie is left for the rest of the test run.
  waitpid(pid_, nullptr, 0);
}

std::string WatchProcess::Output() const { return FileText(logs_ / "output"); }

std::string WatchProcess::Errors() const { return FileText(logs_ / "errors"); }

int WatchProcess::Count(const std::string& text) const {
  std::string output = Output();
  int count = 0;
  // Each search resumes after the whole match, so matches do not overlap: "aa" occurs twice in
  // "aaaa", not three times.
  for (std::size_t at = output.find(text); at != std::string::npos;
       at = output.find(text, at + text.size()))
    ++count;
  return count;
}

bool WatchProcess::WaitFor(const std::string& text, int times, double seconds) const {
  return WaitUntil([&] { return Count(text) >= times; }, seconds);
}

RunResult WatchProcess::Stop(int signal_number, double seconds) {
  kill(pid_, signal_number);
  return Wait(seconds);
}

RunResult WatchProcess::Wait(double seconds) {
  RunResult result;
  auto start = std::chrono::steady_clock::now();
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child runs, so the polling goes on. At a timeout the
  // id is kept, and the destructor still ends the child.
  bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, seconds);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (ended) {
    pid_ = -1;
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal_number = WTERMSIG(status);
  }
  result.output = Output();
  result.errors = Errors();
  return result;
}

fixture::Board BoardNamed(const std::string& name) {
  fixture::Board board = fixture::EveryFieldBoard();
  board.general.Set("Text13", name);
  return board;
}

SingleRun SingleRunOf(const fixture::Board& board) {
  ScratchDir dir;
  fixture::WriteBoard(dir.path(), board);
  RunResult run = RunRevertor(dir.path());
  EXPECT_EQ(run.exit_status, 0);
  return {FileText(dir / "Config.BBs"), FileText(dir / "Varnolek.Ctl"), run.output};
}

std::filesystem::path StageSave(const std::filesystem::path& directory, const fixture::Board& board,
                                const std::string& name, const std::string& tag) {
  ScratchDir staging;
  fixture::WriteBoard(staging.path(), board);
  std::filesystem::path staged = directory / (name + tag);
  // Only this one file reaches the directory. The copy throws if the staged name is already taken.
  std::filesystem::copy_file(staging / name, staged);
  return staged;
}

void SaveRenamed(const std::filesystem::path& directory, const fixture::Board& board,
                 const std::string& name, const std::string& on_board) {
  std::filesystem::rename(StageSave(directory, board, name), directory / on_board);
}

void WriteInPlace(const std::filesystem::path& path, const fixture::Board& board,
                  const std::string& name, std::size_t count) {
  ScratchDir staging;
  fixture::WriteBoard(staging.path(), board);
  std::string bytes = FileText(staging / name).substr(0, count);
  // Without O_CREAT the file must already exist, and without O_TRUNC the bytes from `count` on
  // stay: a count of 10 replaces bytes 0 to 9.
  int handle = open(path.c_str(), O_WRONLY);
  ASSERT_GE(handle, 0) << path;
  ASSERT_EQ(pwrite(handle, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  close(handle);
}
