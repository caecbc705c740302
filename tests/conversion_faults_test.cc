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

}  // namespace
