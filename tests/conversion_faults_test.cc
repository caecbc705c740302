// Each file the conversion opens or creates, made unusable in turn: the run ends at
// that step with code 5, and the run-time error names a check of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

struct Unusable {
  const char* file;
  const char* last_status;  // the status line shown when the run ends
};

const Unusable kUnusable[] = {
    {fixture::kGeneralSettingsFile, "Reading : TarvaCFG.Dat"},
    {fixture::kMessageAreaFile, "Reading : MsgCFG.Dat"},
    {fixture::kEventFile, "Reading : EventCFG.Dat"},
    {fixture::kFileAreaFile, "Reading : FileCFG.Dat"},
    {fixture::kControlFile, "Writting : Varnolek.Ctl"},
    {fixture::kLegacyConfigFile, "Writting : Config.Bbs"},
};

TEST(ConversionFaults, DirectoryInPlaceOfEachFileEndsTheRunAtItsOwnCheck) {
  std::set<std::string> locations;
  for (const Unusable& u : kUnusable) {
    SCOPED_TRACE(u.file);
    ScratchDir dir;
    fixture::WriteBoard(dir.path(), fixture::SampleBoard());
    std::filesystem::remove(dir / u.file);
    std::filesystem::create_directory(dir / u.file);

    RunResult run = RunRevertor(dir.path());

    EXPECT_EQ(run.exit_status, 5) << run.output;
    std::vector<std::string> transcript = LinesOf(run.output);
    ASSERT_GE(transcript.size(), 2u) << run.output;
    EXPECT_EQ(transcript[transcript.size() - 2], u.last_status);
    const std::string& message = transcript.back();
    ASSERT_EQ(message.rfind("Runtime error 005 at ", 0), 0u) << message;
    std::string location = message.substr(21);
    EXPECT_TRUE(locations.insert(location).second) << location << " is shared with another check";
    // Nothing of this run reaches the disk before its failure but Varnolek.Ctl.
    if (u.file != std::string(fixture::kLegacyConfigFile)) {
      EXPECT_FALSE(dir.Has(fixture::kLegacyConfigFile));
    }
  }
}

// A record buffer that the heap refuses: a preloaded malloc refuses requests of the
// record's size and notes each refusal, so the test knows the record buffer's own
// request was the one that failed.
struct RefusedRecord {
  const char* name;
  std::size_t size;
  const char* last_status;
};

const RefusedRecord kRefusedRecords[] = {
    {"MessageAreaRecord", 148, "Reading : MsgCFG.Dat"},
    {"EventRecord", 19, "Reading : EventCFG.Dat"},
    {"FileAreaRecord", 234, "Reading : FileCFG.Dat"},
};

void PrintTo(const RefusedRecord& c, std::ostream* os) { *os << c.name; }

class RefusedRecordBuffer : public testing::TestWithParam<RefusedRecord> {};

TEST_P(RefusedRecordBuffer, EndsTheRunWith203AtItsStep) {
  ScratchDir dir;
  ScratchDir log_dir;
  fixture::WriteBoard(dir.path(), fixture::SampleBoard());
  RunOptions options;
  options.environment = {"LD_PRELOAD=" REVERTOR_REFUSE_MALLOC,
                         "ASAN_OPTIONS=verify_asan_link_order=0",
                         "REVERTOR_TEST_FAIL_MALLOC_SIZE=" + std::to_string(GetParam().size),
                         "REVERTOR_TEST_FAIL_MALLOC_LOG=" + (log_dir / "refusals").string()};

  RunResult run = RunRevertor(dir.path(), options);

  EXPECT_EQ(run.exit_status, 203) << run.output;
  std::ifstream log(log_dir / "refusals");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}),
            "refused " + std::to_string(GetParam().size) + "\n");
  std::vector<std::string> transcript = LinesOf(run.output);
  ASSERT_GE(transcript.size(), 2u) << run.output;
  EXPECT_EQ(transcript[transcript.size() - 2], GetParam().last_status);
  EXPECT_EQ(transcript.back().rfind("Runtime error 203 at ", 0), 0u) << transcript.back();
  EXPECT_FALSE(dir.Has(fixture::kLegacyConfigFile));
  EXPECT_FALSE(dir.Has(fixture::kControlFile));
}

INSTANTIATE_TEST_SUITE_P(Records, RefusedRecordBuffer, testing::ValuesIn(kRefusedRecords),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
