// SPDX-License-Identifier: MIT
// The watch on Linux: inotify on the current directory, and the stop signals and the
// end of a run read from a signalfd, so one poll waits for all three. The signals are
// blocked while the watch lives and given back, unblocked, to every run it starts.
#include "host/directory_watch.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/watched_names.h"

extern char** environ;

namespace {

// Created, removed, renamed in or away, written and closed, or new attributes (a
// permission changed, times set back): any of these may change what a run reads.
constexpr std::uint32_t kEntryEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB;
// The directory itself removed, or its file system unmounted (IN_UNMOUNT and IN_IGNORED
// come without asking).
constexpr std::uint32_t kDirectoryEvents = IN_DELETE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kLostEvents = IN_DELETE_SELF | IN_UNMOUNT | IN_IGNORED;

int watch_handle = -1;
int signal_handle = -1;
sigset_t mask_before;  // the signal mask the program had, which every run gets
DosError lost_error = kDosOk;

std::int64_t NowMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

enum class SignalRead { kNone, kStop, kChild };

SignalRead ReadSignal() {
  signalfd_siginfo info;
  ssize_t count = read(signal_handle, &info, sizeof info);
  if (count != static_cast<ssize_t>(sizeof info)) return SignalRead::kNone;
  return info.ssi_signo == SIGCHLD ? SignalRead::kChild : SignalRead::kStop;
}

// Reads the waiting events: whether one names an entry asked for; the watch lost
// sets lost_error.
bool ReadEntryEvents(std::span<const std::string_view> names) {
  alignas(inotify_event) char events[4096];
  ssize_t filled = read(watch_handle, events, sizeof events);
  if (filled < 0) {
    if (errno == EINTR || errno == EAGAIN) return false;
    lost_error = DosErrorOf(errno, DosOperation::kRead);
    return false;
  }
  bool named = false;
  for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(filled);) {
    inotify_event event;
    std::memcpy(&event, events + at, sizeof event);
    if (event.mask & kLostEvents) lost_error = kDosPathNotFound;
    // Events dropped for want of room: any of them may have named an input.
    if (event.mask & IN_Q_OVERFLOW) named = true;
    if (event.len > 0 && IsWatchedName(events + at + sizeof event, names)) named = true;
    at += sizeof event + event.len;
  }
  return named;
}

// The directory removed while the watch stands in it: the kernel keeps it while it is
// in use, so no event tells, but it has no links any more.
bool DirectoryRemoved() {
  struct stat status {};
  if (stat(".", &status) == 0 && status.st_nlink > 0) return false;
  lost_error = kDosPathNotFound;
  return true;
}

}  // namespace

DosError StartDirectoryWatch() {
  watch_handle = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch_handle < 0) return DosErrorOf(errno, DosOperation::kOpen);
  if (inotify_add_watch(watch_handle, ".", kEntryEvents | kDirectoryEvents) < 0)
    return DosErrorOf(errno, DosOperation::kOpen);
  // A parent that ignores SIGCHLD would have the runs reaped before they are waited for.
  signal(SIGCHLD, SIG_DFL);
  // A closed output is reported by the failed write, through the failure rule.
  signal(SIGPIPE, SIG_IGN);
  sigset_t watched;
  sigemptyset(&watched);
  sigaddset(&watched, SIGCHLD);
  for (int stop : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction current {};
    sigaction(stop, nullptr, &current);
    if (current.sa_handler != SIG_IGN) sigaddset(&watched, stop);
  }
  sigprocmask(SIG_BLOCK, &watched, &mask_before);
  signal_handle = signalfd(-1, &watched, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signal_handle < 0) return DosErrorOf(errno, DosOperation::kOpen);
  return kDosOk;
}

WatchWake WaitForWatchEvent(std::span<const std::string_view> names,
                            std::optional<unsigned> milliseconds) {
  std::int64_t deadline = milliseconds ? NowMilliseconds() + *milliseconds : 0;
  for (;;) {
    int timeout = -1;
    if (milliseconds) {
      std::int64_t left = deadline - NowMilliseconds();
      if (left <= 0) return DirectoryRemoved() ? WatchWake::kLost : WatchWake::kQuiet;
      timeout = static_cast<int>(left);
    }
    pollfd handles[] = {{watch_handle, POLLIN, 0}, {signal_handle, POLLIN, 0}};
    int ready = poll(handles, 2, timeout);
    if (ready < 0 && errno != EINTR) {
      lost_error = DosErrorOf(errno, DosOperation::kRead);
      return WatchWake::kLost;
    }
    if (handles[1].revents & POLLIN) {
      if (ReadSignal() == SignalRead::kStop) return WatchWake::kStop;
    }
    if (handles[0].revents & POLLIN) {
      bool named = ReadEntryEvents(names);
      if (lost_error != kDosOk) return WatchWake::kLost;
      if (DirectoryRemoved()) return WatchWake::kLost;
      if (named) return WatchWake::kNamed;
    }
  }
}

DosError WatchLostError() { return lost_error; }

DosError WriteWatchLine(std::string_view line) {
  std::string text = std::string(line) + "\n";
  std::string_view left = text;
  while (!left.empty()) {
    ssize_t count = write(STDOUT_FILENO, left.data(), left.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return DosErrorOf(count < 0 ? errno : EIO, DosOperation::kWrite);
    left.remove_prefix(static_cast<std::size_t>(count));
  }
  return kDosOk;
}

OwnRun RunOwnConversion() {
  OwnRun run;
  // The run shows its plain transcript, as it does for a log: TERM=dumb.
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "TERM=", 5) != 0) environment.push_back(*entry);
  std::string dumb = "TERM=dumb";
  environment.push_back(dumb.data());
  environment.push_back(nullptr);
  std::string name = program_invocation_name;
  char* arguments[] = {name.data(), nullptr};

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &mask_before);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  // The program's own file, whatever name or path it was started by.
  int error =
      posix_spawn(&child, "/proc/self/exe", nullptr, &attributes, arguments, environment.data());
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    run.start_error = DosErrorOf(error, DosOperation::kOpen);
    return run;
  }
  for (;;) {
    int status = 0;
    pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return run;
    }
    pollfd handle = {signal_handle, POLLIN, 0};
    if (poll(&handle, 1, -1) > 0 && ReadSignal() == SignalRead::kStop && !run.stopped) {
      run.stopped = true;
      kill(child, SIGINT);
    }
  }
}
