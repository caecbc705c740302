// SPDX-License-Identifier: MIT
// Programs started with standard streams closed (`revertor 2>&-`). No file of the
// board may take a closed stream's number: a preloaded read (tests/fault/
// standard_error_chatter.cc) writes a line to standard error after each read, as a
// library reporting a problem would, and notes every read through descriptors 0 to
// 2. So each run reads no board file through them, every input keeps its bytes,
// and the run ends as with the streams open: it finishes, or with a closed standard
// output it ends at its first text with invalid handle (6), having written nothing.
// The inspector's listing is the same with its input and error streams closed, and
// fails with 74 with its output closed, as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/directory_state.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kInputs[] = {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"};

std::string TextOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ClosedStreamsCase {
  const char* name;
  const char* redirection;  // for the shell that starts the program
  int status;               // revertor's
  int inspector_status;
};

const ClosedStreamsCase kClosedStreams[] = {
    {"Input", "<&-", 0, 0},
    {"Error", "2>&-", 0, 0},
    {"InputAndError", "<&- 2>&-", 0, 0},
    {"Output", ">&-", 6, 74},
    {"AllThree", "<&- >&- 2>&-", 6, 74},
};

struct ChattyRun {
  RunResult run;
  std::string standard_reads;  // the preload's notes
};

// `program` in `directory` with `arguments`, started with `redirection`, the
// chattering read preloaded.
ChattyRun RunClosed(const fs::path& program, const fs::path& directory,
                    const std::string& redirection, std::vector<std::string> arguments = {}) {
  ScratchDir log_dir;
  RunOptions options;
  options.wrapper = {"sh", "-c", "exec \"$0\" \"$@\" " + redirection};
  options.arguments = std::move(arguments);
  options.environment = {"LD_PRELOAD=" REVERTOR_STANDARD_ERROR_CHATTER,
                         "ASAN_OPTIONS=verify_asan_link_order=0",
                         "REVERTOR_TEST_CHATTER_LOG=" + (log_dir / "reads").string()};
  ChattyRun result;
  result.run = RunProgram(program, directory, options);
  result.standard_reads = TextOf(log_dir / "reads");
  return result;
}

class ClosedStreams : public testing::TestWithParam<ClosedStreamsCase> {};

TEST_P(ClosedStreams, NoBoardFileTakesTheirPlaceAndTheRunEndsAsWithThemOpen) {
  const ClosedStreamsCase& c = GetParam();
  ScratchDir dir;
  for (const char* input : kInputs)
    fs::copy_file(fs::path(REVERTOR_SAMPLE_DIR) / input, dir / input);
  DirectoryState before = StateOf(dir.path());

  ChattyRun r = RunClosed(REVERTOR_BINARY, dir.path(), c.redirection);

  EXPECT_EQ(r.run.exit_status, c.status) << r.run.output;
  EXPECT_EQ(r.standard_reads, "");
  std::vector<std::string> written;
  if (c.status == 0) {
    written = {"Config.BBs", "Varnolek.Ctl"};
    for (const std::string& product : written)
      EXPECT_EQ(TextOf(dir / product), TextOf(fs::path(REVERTOR_SAMPLE_DIR) / "expected" / product))
          << product;
  }
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path()), written), "");
}

TEST_P(ClosedStreams, TheInspectorReadsNoFileThroughThemAndListsAsWithThemOpen) {
  const ClosedStreamsCase& c = GetParam();
  ScratchDir dir;
  for (const char* input : kInputs)
    fs::copy_file(fs::path(REVERTOR_SAMPLE_DIR) / input, dir / input);
  std::vector<std::string> arguments(std::begin(kInputs), std::end(kInputs));

  ChattyRun r = RunClosed(REVERTOR_INSPECT, dir.path(), c.redirection, arguments);

  EXPECT_EQ(r.run.exit_status, c.inspector_status);
  EXPECT_EQ(r.standard_reads, "");
  if (c.inspector_status == 0) {
    RunOptions open_streams;
    open_streams.arguments = arguments;
    EXPECT_EQ(r.run.output, RunProgram(REVERTOR_INSPECT, dir.path(), open_streams).output);
  }
}

INSTANTIATE_TEST_SUITE_P(ClosedStreams, ClosedStreams, testing::ValuesIn(kClosedStreams),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
