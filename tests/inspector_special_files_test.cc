// SPDX-License-Identifier: MIT
// revertor-inspect as a process, given a FIFO, a socket or a terminal where it
// expects a file: each is refused with the command's status for a file it cannot
// read, and none holds it up, not even a FIFO that another process swaps in for
// the file while the inspector looks at it. A terminal never becomes the
// inspector's controlling one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = REVERTOR_SAMPLE_DIR;

// A run that waits on what it opened is killed after this long; timeout(1) then
// ends by the same signal.
const std::vector<std::string> kKilledWhenHeld = {"timeout", "-s", "KILL", "10"};
constexpr int kHeldAndKilled = -1;

RunResult Inspect(const fs::path& dir, std::vector<std::string> arguments) {
  RunOptions options;
  options.arguments = std::move(arguments);
  options.wrapper = kKilledWhenHeld;
  return RunProgram(REVERTOR_INSPECT, dir, options);
}

void CopySampleBoard(const fs::path& to) {
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    fs::copy_file(kSample / input, to / input);
}

void CopySampleConfig(const fs::path& to) {
  fs::copy_file(kSample / "expected" / "Config.BBs", to);
}

void MakeFifo(const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0) << at; }

// A bound socket of the file system, which lives until the test ends.
void MakeSocket(const fs::path& at, int& socket_handle) {
  socket_handle = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket_handle, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(at.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, at.c_str());
  ASSERT_EQ(bind(socket_handle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
}

// The terminal side of a new pseudo-terminal, as a symbolic link at `at`; nothing
// is ever typed on it, so a read of it would wait for ever.
void MakeTerminal(const fs::path& at, int& master) {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  fs::create_symlink(ptsname(master), at);
}

enum class Special { kFifo, kSocket, kTerminal };

struct SpecialCase {
  std::string name;
  Special special;
  std::string entry;  // the name it is put under, in the scratch directory
  std::vector<std::string> arguments;
  int status;
  std::string error;
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

const SpecialCase kSpecialCases[] = {
    {"ListingOfAFifo",
     Special::kFifo,
     "Config.BBs",
     {"Config.BBs"},
     66,
     "revertor-inspect: Config.BBs: is not a regular file\n"},
    {"ListingOfASocket",
     Special::kSocket,
     "EventCFG.Dat",
     {"EventCFG.Dat"},
     66,
     "revertor-inspect: EventCFG.Dat: is not a regular file\n"},
    {"ListingOfATerminal",
     Special::kTerminal,
     "MsgCFG.Dat",
     {"MsgCFG.Dat"},
     66,
     "revertor-inspect: MsgCFG.Dat: is not a regular file\n"},
    {"DiffWithAFifo",
     Special::kFifo,
     "new.bbs",
     {"--diff", "board/TarvaCFG.Dat", "new.bbs"},
     2,
     "revertor-inspect: new.bbs: is not a regular file\n"},
    {"DiffWithATerminal",
     Special::kTerminal,
     "TarvaCFG.Dat",
     {"--diff", "TarvaCFG.Dat", "board/TarvaCFG.Dat"},
     2,
     "revertor-inspect: TarvaCFG.Dat: is not a regular file\n"},
    {"LossesWithAFifo",
     Special::kFifo,
     "board/EventCFG.Dat",
     {"--losses", "board"},
     2,
     "revertor-inspect: board/EventCFG.Dat: is not a regular file\n"},
    {"LossesWithASocket",
     Special::kSocket,
     "board/TarvaCFG.Dat",
     {"--losses", "board"},
     2,
     "revertor-inspect: board/TarvaCFG.Dat: is not a regular file\n"},
    {"LossesWithATerminal",
     Special::kTerminal,
     "board/MsgCFG.Dat",
     {"--losses", "board"},
     2,
     "revertor-inspect: board/MsgCFG.Dat: is not a regular file\n"},
};

class InspectorSpecialFile : public testing::TestWithParam<SpecialCase> {};

TEST_P(InspectorSpecialFile, IsRefusedWithoutWaitingOnIt) {
  const SpecialCase& c = GetParam();
  ScratchDir dir;
  fs::create_directory(dir / "board");
  CopySampleBoard(dir / "board");
  fs::remove(dir / c.entry);
  int handle = -1;
  switch (c.special) {
    case Special::kFifo:
      MakeFifo(dir / c.entry);
      break;
    case Special::kSocket:
      MakeSocket(dir / c.entry, handle);
      break;
    case Special::kTerminal:
      MakeTerminal(dir / c.entry, handle);
      break;
  }

  RunResult run = Inspect(dir.path(), c.arguments);
  if (handle >= 0) close(handle);

  EXPECT_EQ(run.exit_status, c.status) << run.errors;
  EXPECT_EQ(run.errors, c.error);
  EXPECT_EQ(run.output, "");
}

INSTANTIATE_TEST_SUITE_P(, InspectorSpecialFile, testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return info.param.name; });

// A terminal named first among the files of an inspector that leads a session of
// its own with no controlling terminal, as one started by setsid(1) does: the
// terminal never becomes its controlling one, so a Ctrl-C typed there does not end
// it. Its output goes to a pipe that is read only afterwards, and that holds it up
// before it has listed all of the other files.
TEST(InspectorSessionLeader, TerminalNamedAsAFileDoesNotBecomeItsTerminal) {
  ScratchDir dir;
  CopySampleConfig(dir / "Config.BBs");
  int master = -1;
  MakeTerminal(dir / "MsgCFG.Dat", master);
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  const int capacity = fcntl(output[0], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  // Listings of Config.BBs, over 4000 bytes each, for more than the pipe holds.
  std::vector<std::string> arguments = {REVERTOR_INSPECT, "MsgCFG.Dat"};
  for (int listed = 0; listed <= capacity / 1000; ++listed) arguments.push_back("Config.BBs");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string devnull = "/dev/null";
  pid_t inspector = fork();
  if (inspector == 0) {
    int quiet = open(devnull.c_str(), O_WRONLY);
    if (setsid() < 0 || chdir(dir.path().c_str()) != 0 || dup2(output[1], 1) != 1 ||
        dup2(quiet, 2) != 2)
      _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ASSERT_GT(inspector, 0);
  close(output[1]);
  // The files are taken in order, so the terminal has been opened once a listing
  // has come; the pipe cannot take them all, so the inspector is still there.
  int queued = 0;
  for (int wait = 0; wait < 2000 && queued == 0; ++wait) {
    ASSERT_EQ(ioctl(output[0], FIONREAD, &queued), 0);
    if (queued == 0) usleep(10000);
  }
  EXPECT_GT(queued, 0) << "the inspector listed nothing";
  pid_t session = 0;
  EXPECT_NE(ioctl(master, TIOCGSID, &session), 0)
      << "the terminal is the controlling one of session " << session;
  ASSERT_EQ(write(master, "\x03", 1), 1);
  // What the line discipline makes of the Ctrl-C reaches a process in milliseconds.
  usleep(300000);
  char drained[4096];
  while (read(output[0], drained, sizeof drained) > 0) {
  }
  close(output[0]);
  close(master);
  int status = 0;
  ASSERT_EQ(waitpid(inspector, &status, 0), inspector);
  EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 66) << status;
}

// A command run again and again while another thread swaps a FIFO and a regular
// file under one of its names (an atomic exchange of the two names), so that
// between any look at the name and the open the other may have come.
struct SwapCase {
  std::string name;
  std::string swapped;  // the name the FIFO and the file take in turns
  std::function<void(const ScratchDir&)> lay_out;
  std::vector<std::string> arguments;
  std::set<int> statuses;  // what each run may end with: the file's, and the FIFO's
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

const SwapCase kSwapCases[] = {
    {"Listing",
     "Config.BBs",
     [](const ScratchDir& dir) { CopySampleConfig(dir / "Config.BBs"); },
     {"Config.BBs"},
     {0, 66}},
    {"Diff",
     "Config.BBs",
     [](const ScratchDir& dir) {
       CopySampleConfig(dir / "Config.BBs");
       CopySampleConfig(dir / "Config.old");
     },
     {"--diff", "Config.old", "Config.BBs"},
     {0, 2}},
    {"Losses",
     "board/TarvaCFG.Dat",
     [](const ScratchDir& dir) {
       fs::create_directory(dir / "board");
       CopySampleBoard(dir / "board");
     },
     {"--losses", "board"},
     {1, 2}},
};

class InspectorSwappedFifo : public testing::TestWithParam<SwapCase> {};

TEST_P(InspectorSwappedFifo, NeverHoldsTheInspector) {
  const SwapCase& c = GetParam();
  ScratchDir dir;
  c.lay_out(dir);
  fs::path swapped = dir / c.swapped;
  fs::path spare = dir / "spare-fifo";
  MakeFifo(spare);
  ASSERT_EQ(renameat2(AT_FDCWD, swapped.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE), 0)
      << "the file system cannot exchange two names: " << std::strerror(errno);
  ASSERT_EQ(renameat2(AT_FDCWD, swapped.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE), 0);

  std::atomic<bool> swapping = true;
  std::thread swapper([&] {
    while (swapping) renameat2(AT_FDCWD, swapped.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE);
  });
  std::map<int, int> endings;  // status: how many runs ended with it
  for (int run_number = 0; run_number < 40; ++run_number) {
    RunResult run = Inspect(dir.path(), c.arguments);
    ++endings[run.exit_status];
    if (run.signal_number != 0) break;
  }
  swapping = false;
  swapper.join();

  for (const auto& [status, count] : endings)
    EXPECT_TRUE(c.statuses.contains(status))
        << count << " runs ended with " << status
        << (status == kHeldAndKilled ? ", held by the FIFO until they were killed" : "");
  // Both the file and the FIFO were met, or the swap tested nothing.
  EXPECT_EQ(endings.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(, InspectorSwappedFifo, testing::ValuesIn(kSwapCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
