// SPDX-License-Identifier: MIT
// The run in a real xterm whose own colours are black on white, as many terminals
// open: a virtual X server (Xvfb) shows the window, xwd dumps it once the run has
// ended, and the picture is kept under the build tree's artefacts/xterm/ to look at.
// Where Xvfb, xterm or xwd is missing the test is skipped (tools/install-deps test).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "harness/child_environment.h"
#include "harness/scratch_dir.h"
#include "harness/screenshot.h"

namespace {

bool OnPath(const std::string& program) {
  std::string command = "command -v " + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A program started for the test, ended and waited for when the test is done with it.
class Started {
 public:
  // Descriptors opened without close-on-exec are inherited, as Xvfb's -displayfd wants.
  Started(std::vector<std::string> argv, const std::vector<std::string>& environment) {
    std::vector<std::string> env = ChildEnvironment({"DISPLAY", "NO_COLOR"}, environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_adddup2(&actions, null, fd);
    if (posix_spawnp(&pid_, argv[0].c_str(), &actions, nullptr, PointersTo(argv).data(),
                     PointersTo(env).data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(null);
  }
  ~Started() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  bool started() const { return pid_ > 0; }
  // Waits for the program to end by itself; its exit status, or -1.
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

// The display number Xvfb chose and wrote to `fd`; empty when none came in time.
std::string DisplayFrom(int fd) {
  std::string text;
  pollfd ready{fd, POLLIN, 0};
  while (text.find('\n') == std::string::npos && poll(&ready, 1, 15000) > 0) {
    char bytes[32];
    ssize_t count = read(fd, bytes, sizeof bytes);
    if (count <= 0) break;
    text.append(bytes, static_cast<std::size_t>(count));
  }
  return text.find('\n') == std::string::npos ? "" : text.substr(0, text.find('\n'));
}

bool WaitForFile(const std::filesystem::path& path, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

struct XtermCase {
  const char* name;
  std::vector<std::string> environment;
  bool coloured;
};

const XtermCase kXtermCases[] = {
    {"LightBackground", {}, true},
    {"LightBackgroundNoColor", {"NO_COLOR=1"}, false},
};

class XtermScreen : public testing::TestWithParam<XtermCase> {};

// With the colours, the window is one black screen: the light pixels left are those
// of the bright white text (its two rows and the status line's) and of xterm's own
// border around the cells. With NO_COLOR it is xterm's own white throughout.
TEST_P(XtermScreen, ShowsOneScreenAfterTheRun) {
  for (const char* program : {"Xvfb", "xterm", "xwd"})
    if (!OnPath(program)) GTEST_SKIP() << program << " is not installed (tools/install-deps test)";
  const XtermCase& c = GetParam();
  ScratchDir board;
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    board.Write(input, "");
  ScratchDir x;

  // Xvfb picks a free display of its own and names it on the pipe.
  int display_pipe[2];
  ASSERT_EQ(pipe(display_pipe), 0);
  fcntl(display_pipe[0], F_SETFD, FD_CLOEXEC);
  Started server({"Xvfb", "-displayfd", std::to_string(display_pipe[1]), "-screen", "0",
                  "800x600x24", "-nolisten", "tcp"},
                 {});
  close(display_pipe[1]);
  std::string display = DisplayFrom(display_pipe[0]);
  close(display_pipe[0]);
  ASSERT_TRUE(server.started());
  if (display.empty()) GTEST_SKIP() << "Xvfb could not start a display here";
  std::vector<std::string> environment = {"DISPLAY=:" + display};
  environment.insert(environment.end(), c.environment.begin(), c.environment.end());

  // The shell in the window runs the binary and then waits, so the window stays.
  std::filesystem::path status = x / "status";
  Started terminal(
      {"xterm", "-geometry", "80x25+0+0", "-fg", "black", "-bg", "white", "-T", "revertor-screen",
       "-e", "sh", "-c", "cd \"$1\" && \"$2\"; echo $? > \"$3\"; exec sleep 120", "sh",
       board.path().string(), REVERTOR_BINARY, status.string()},
      environment);
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(WaitForFile(status, 60)) << "the run did not end in the window";
  // xterm draws the last bytes in its own time: the window is dumped until two dumps
  // in a row are the same.
  std::filesystem::path dump = x / "window.xwd";
  std::vector<std::uint8_t> bytes, previous;
  for (int dumps = 0; dumps < 20 && (bytes.empty() || bytes != previous); ++dumps) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    previous = std::move(bytes);
    Started shot({"xwd", "-display", ":" + display, "-name", "revertor-screen", "-nobdrs",
                  "-silent", "-out", dump.string()},
                 {});
    ASSERT_EQ(shot.Wait(), 0) << "xwd could not dump the window";
    std::ifstream in(dump, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_TRUE(bytes == previous) << "the window did not settle";
  Picture picture = PictureOfXwd(bytes);
  std::filesystem::path png = ArtefactPath("xterm/" + std::string(c.name) + ".png");
  std::ofstream(png, std::ios::binary) << PngOf(picture);
  std::cout << "screenshot: " << png.string() << "\n";

  std::ifstream status_in(status);
  int exit_status = -1;
  status_in >> exit_status;
  EXPECT_EQ(exit_status, 0);
  // xterm's internal border of 2 pixels is the terminal's, not a cell.
  double light = picture.LightShare(2);
  if (c.coloured)
    EXPECT_LT(light, 0.05) << "light pixels on the screen: " << png.string();
  else
    EXPECT_GT(light, 0.95) << "dark pixels on the screen: " << png.string();
  EXPECT_GT(picture.width, 80 * 5) << "the window is not 80 columns";
}

INSTANTIATE_TEST_SUITE_P(Xterm, XtermScreen, testing::ValuesIn(kXtermCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
