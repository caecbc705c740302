// SPDX-License-Identifier: MIT
// Runs of the real binary on general settings files shorter and longer than the
// record: the general block it writes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/legacy_expectation.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

using fixture::NamedRecord;

// The file as the run reads it: one request of up to 2084 bytes.
struct FileShape {
  const char* name;
  std::function<std::vector<std::uint8_t>()> file;
  // Applied on top of the zero board's record, so a case names only the fields that its file
  // changes.
  std::function<void(NamedRecord&)> expected;
};

// Fields are set on both sides of offset 1000. `Word3`, `Text483` and `Text688` end before it and
// the others begin after it, so a cut there splits no field.
NamedRecord RecordAroundOffset1000() {
  NamedRecord general(fixture::kGeneralRecordSize);
  general.Set("Word3", 77)
      .Set("Text483", "Before the cut")
      .Set("Text688", "C:\\STILL\\HERE\\")
      .Set("Text1023", "After the cut")
      .Set("Time1299", 30600)
      .Set("Word1563", 4242)
      .Set("Byte1565", 1);
  return general;
}

const FileShape kFileShapes[] = {
    {"Empty", [] { return std::vector<std::uint8_t>{}; }, [](NamedRecord&) {}},
    {"First1000Bytes",
     [] {
       std::vector<std::uint8_t> bytes = RecordAroundOffset1000().bytes;
       // The cut drops `Text1023` and everything later, so the expected record has neither that
       // text nor the word and the flag set above.
       bytes.resize(1000);
       return bytes;
     },
     [](NamedRecord& l) {
       // Every field from offset 1000 on reads as zero: its time gives 00:00.
       l.Set("Word0", 77).Set("Text634", "Before the cut").Set("Text489", "C:\\STILL\\HERE\\");
     }},
    {"LongerThanTheRecord",
     [] {
       std::vector<std::uint8_t> bytes = RecordAroundOffset1000().bytes;
       // The 916 bytes past the 2084 of the record are 0xEE rather than zero, so any that reached
       // the output would show as a difference.
       bytes.resize(3000, 0xEE);
       return bytes;
     },
     [](NamedRecord& l) {
       // All seven fields arrive as if the file ended with the record. 30600 seconds are 8 * 3600
       // + 30 * 60, hence 08:30.
       l.Set("Word0", 77)
           .Set("Text634", "Before the cut")
           .Set("Text489", "C:\\STILL\\HERE\\")
           .Set("Text842", "After the cut")
           .Set("TimeText562", "08:30")
           .Set("Word840", 4242)
           .Set("Flag804", 1);
     }},
};

class GeneralSettingsFile : public testing::TestWithParam<FileShape> {};

void PrintTo(const FileShape& c, std::ostream* os) { *os << c.name; }

TEST_P(GeneralSettingsFile, RunReadsAtMostOneRecord) {
  ScratchDir dir;
  fixture::WriteInputs(dir.path(), {.general = GetParam().file()});

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  // The whole file is compared with this record, so a change in a field that the case does not
  // name fails the test too.
  NamedRecord expected = fixture::ConfigOfZeroBoard(true);
  GetParam().expected(expected);
  EXPECT_EQ(fixture::Differences(expected, dir.Read(fixture::kLegacyConfigFile)), "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, GeneralSettingsFile, testing::ValuesIn(kFileShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
