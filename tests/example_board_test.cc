// SPDX-License-Identifier: MIT
// The sample board in examples/sample-board: its generator writes the checked-in
// input files, the built revertor writes the checked-in products for them, and the
// inspector lists each of the six files as its checked-in listing says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/directory_state.h"
#include "harness/json_schema.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = REVERTOR_SAMPLE_DIR;
const fs::path kExpected = kSample / "expected";

const std::vector<std::string> kInputs = {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat",
                                          "FileCFG.Dat"};

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

// "" when the two are equal; otherwise their sizes and the first byte that differs.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::size_t common = std::min(expected.size(), actual.size());
  std::size_t at = 0;
  while (at < common && expected[at] == actual[at]) ++at;
  if (at == common && expected.size() == actual.size()) return "";
  std::string text = "expected " + std::to_string(expected.size()) + " bytes, actual " +
                     std::to_string(actual.size()) + "; first difference at offset " +
                     std::to_string(at);
  auto byte = [](const std::string& s, std::size_t i) {
    return i < s.size() ? std::to_string(static_cast<std::uint8_t>(s[i])) : std::string("none");
  };
  return text + ": expected " + byte(expected, at) + ", actual " + byte(actual, at);
}

// "" when the two texts are equal; otherwise the first line in which they differ.
std::string FirstDifferentLine(const std::string& expected, const std::string& actual) {
  std::vector<std::string> want = LinesOf(expected);
  std::vector<std::string> got = LinesOf(actual);
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    std::string a = i < want.size() ? want[i] : "(no line)";
    std::string b = i < got.size() ? got[i] : "(no line)";
    if (a != b)
      return "line " + std::to_string(i + 1) + ":\n  expected: " + a + "\n  actual:   " + b;
  }
  return expected == actual ? "" : "line ends differ";
}

TEST(ExampleBoard, GeneratorWritesTheCheckedInInputs) {
  ScratchDir dir;
  RunOptions options;
  options.arguments = {dir.path().string()};
  RunResult run = RunProgram(REVERTOR_MAKE_SAMPLE, dir.path(), options);
  ASSERT_EQ(run.exit_status, 0) << run.errors;

  std::vector<std::string> expected_entries = kInputs;
  std::sort(expected_entries.begin(), expected_entries.end());
  EXPECT_EQ(dir.Entries(), expected_entries);
  for (const std::string& name : kInputs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FirstDifference(Contents(kSample / name), Contents(dir / name)), "")
        << "tools/regenerate-sample rebuilds the checked-in sample";
  }
}

TEST(ExampleBoard, RunWritesTheCheckedInProducts) {
  ScratchDir dir;
  for (const std::string& name : kInputs) fs::copy_file(kSample / name, dir / name);

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
  std::vector<std::string> transcript = LinesOf(run.output);
  ASSERT_EQ(transcript.size(), 8u) << run.output;
  EXPECT_EQ(std::vector<std::string>(transcript.begin() + 2, transcript.end()),
            (std::vector<std::string>{"Reading : TarvaCFG.Dat", "Reading : MsgCFG.Dat",
                                      "Reading : EventCFG.Dat", "Reading : FileCFG.Dat",
                                      "Writting : Varnolek.Ctl", "Writting : Config.Bbs"}));
  for (const char* product : {"Config.BBs", "Varnolek.Ctl"}) {
    SCOPED_TRACE(product);
    EXPECT_EQ(FirstDifference(Contents(kExpected / product), Contents(dir / product)), "");
  }
}

struct Listing {
  std::string name;  // of the test case
  fs::path file;     // the checked-in file that is listed
  fs::path listing;  // its checked-in listing
};

const Listing kListings[] = {
    {"ConfigBbs", kExpected / "Config.BBs", kExpected / "Config.BBs.txt"},
    {"TarvaCfg", kSample / "TarvaCFG.Dat", kExpected / "TarvaCFG.Dat.txt"},
    {"MsgCfg", kSample / "MsgCFG.Dat", kExpected / "MsgCFG.Dat.txt"},
    {"EventCfg", kSample / "EventCFG.Dat", kExpected / "EventCFG.Dat.txt"},
    {"FileCfg", kSample / "FileCFG.Dat", kExpected / "FileCFG.Dat.txt"},
};

class ExampleListing : public testing::TestWithParam<Listing> {};

// The file is listed from a scratch copy, under its own name, and nothing in the
// directory changes.
TEST_P(ExampleListing, InspectorListsTheFileAsCheckedIn) {
  ScratchDir dir;
  std::string name = GetParam().file.filename().string();
  fs::copy_file(GetParam().file, dir / name);
  DirectoryState before = StateOf(dir.path());

  RunOptions options;
  options.arguments = {name};
  // The listings are made in the C locale, as tools/regenerate-sample makes them, so
  // code page 437 text in them reads the same whatever the locale of the test.
  options.environment = {"LC_ALL=C"};
  RunResult run = RunProgram(REVERTOR_INSPECT, dir.path(), options);

  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(FirstDifferentLine(Contents(GetParam().listing), run.output), "")
      << "tools/regenerate-sample rebuilds the listings; review the difference before it";
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(, ExampleListing, testing::ValuesIn(kListings),
                         [](const auto& info) { return info.param.name; });

// What converting the sample board loses, as text and as JSON, from a scratch
// copy of its four inputs.
struct LossReport {
  std::string name;
  std::vector<std::string> arguments;
  fs::path report;  // checked in
};

const LossReport kLossReports[] = {
    {"Text", {"--losses"}, kExpected / "losses.txt"},
    {"Json", {"--json", "--losses"}, kExpected / "losses.json"},
};

class ExampleLosses : public testing::TestWithParam<LossReport> {};

TEST_P(ExampleLosses, ReportIsAsCheckedIn) {
  ScratchDir dir;
  for (const std::string& input : kInputs) fs::copy_file(kSample / input, dir / input);
  RunOptions options;
  options.arguments = GetParam().arguments;
  options.environment = {"LC_ALL=C"};
  RunResult run = RunProgram(REVERTOR_INSPECT, dir.path(), options);

  EXPECT_EQ(JsonSchemaProblems(run.output, options.arguments), "");
  EXPECT_EQ(run.exit_status, 1) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(FirstDifferentLine(Contents(GetParam().report), run.output), "")
      << "tools/regenerate-sample rebuilds the reports; review the difference before it";
}

INSTANTIATE_TEST_SUITE_P(, ExampleLosses, testing::ValuesIn(kLossReports),
                         [](const auto& info) { return info.param.name; });

}  // namespace
