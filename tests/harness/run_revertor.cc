// SPDX-License-Identifier: MIT
#include "harness/run_revertor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "harness/child_environment.h"
#include "harness/json_schema.h"
#include "harness/reachable_program.h"
#include "harness/short_pauses.h"

namespace {

// Reads both pipes to their ends.
void Drain(int out_fd, int err_fd, RunResult& result) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  int open_count = 2;
  while (open_count > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
      if (count <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      } else {
        sinks[i]->append(buffer, static_cast<std::size_t>(count));
      }
    }
  }
}

// How long a task has waited, ready to run, for a processor: the second figure of its
// schedstat, in nanoseconds; 0 where the kernel keeps no such count.
double SecondsWaitingIn(const std::string& schedstat) {
  std::ifstream in(schedstat);
  unsigned long long on_processor = 0, waiting = 0;
  if (!(in >> on_processor >> waiting)) return 0;
  return static_cast<double>(waiting) / 1e9;
}

}  // namespace

RunResult RunRevertor(const std::filesystem::path& directory, const RunOptions& options) {
  return RunProgram(REVERTOR_BINARY, directory, options);
}

RunResult RunProgram(const std::filesystem::path& program, const std::filesystem::path& directory,
                     const RunOptions& options) {
  // A wrapper may run the program as another user, who must be able to reach it.
  const bool wrapped = !options.wrapper.empty();
  std::vector<std::string> argv = options.wrapper;
  argv.push_back(wrapped ? ReachableByOthers(program.string()) : program.string());
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());

  // The child writes the plain transcript unless the test gives a TERM of its own.
  std::vector<std::string> entries{"TERM=dumb"};
  entries.insert(entries.end(), options.environment.begin(), options.environment.end());
  if (program == REVERTOR_BINARY && !options.real_pauses) entries = WithPausesCutShort(entries);
  if (wrapped) entries = WithReachablePreload(entries);
  std::vector<std::string> env = ChildEnvironment({}, entries);

  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // The child starts with no signal blocked and the signals of a run at their
  // defaults, whatever the test runner was started with (nohup ignores SIGHUP);
  // a test that wants one ignored says so in its wrapper.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTTOU, SIGTTIN})
    sigaddset(&signals, signal_number);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  auto argv_pointers = PointersTo(argv);
  auto env_pointers = PointersTo(env);
  const std::string own_schedstat = "/proc/thread-self/schedstat";
  double own_waiting_before = SecondsWaitingIn(own_schedstat);
  auto start = std::chrono::steady_clock::now();
  pid_t child;
  int spawned = posix_spawnp(&child, argv_pointers[0], &actions, &attributes, argv_pointers.data(),
                             env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);

  RunResult result;
  Drain(out_pipe[0], err_pipe[0], result);
  // The ended child is read before it is reaped, while its counts are still there.
  siginfo_t ended{};
  waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.waiting_seconds = SecondsWaitingIn("/proc/" + std::to_string(child) + "/schedstat") +
                           SecondsWaitingIn(own_schedstat) - own_waiting_before;
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal_number = WTERMSIG(status);
  return result;
}

RunResult RunInspector(const std::filesystem::path& directory, std::vector<std::string> arguments,
                       RunOptions options) {
  options.arguments = std::move(arguments);
  RunResult run = RunProgram(REVERTOR_INSPECT, directory, options);
  // Every document the tests see is held to the schema the inspector ships.
  EXPECT_EQ(JsonSchemaProblems(run.output, options.arguments), "");
  return run;
}

RunOptions InLocale(const std::string& lang) {
  RunOptions options;
  options.environment = {lang, "LC_ALL=", "LC_CTYPE="};
  return options;
}

std::vector<std::string> LinesOf(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}
