// SPDX-License-Identifier: MIT
// Runs of the real binary on message area files of every shape: the message area
// table it writes.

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

fixture::MessageArea AreaNumbered(std::size_t n) {
  return {
      "Area " + std::to_string(n),
      {static_cast<std::uint8_t>(n), 0, 0, static_cast<std::uint8_t>(n >> 8)},
      {{{static_cast<std::uint16_t>(n), {}}, {}, {}, {static_cast<std::uint16_t>(1000 + n), {}}}}};
}

fixture::MessageAreaEntry EntryNumbered(std::size_t n) {
  return {"Area " + std::to_string(n),
          {static_cast<std::uint8_t>(n), 0, 0, static_cast<std::uint8_t>(n >> 8)},
          {{{static_cast<std::uint16_t>(n), {}}, {}, {static_cast<std::uint16_t>(1000 + n), {}}}}};
}

struct FileShape {
  const char* name;
  std::function<std::vector<std::uint8_t>()> file;
  std::function<void(NamedRecord&)> expected;  // on top of the zero board's record
};

const FileShape kFileShapes[] = {
    {"Empty", [] { return std::vector<std::uint8_t>{}; }, [](NamedRecord&) {}},
    // Three records and the first 10 bytes of a fourth: its name comes through,
    // everything after them reads as zero.
    {"ThreeRecordsAndTenBytes",
     [] {
       std::vector<fixture::MessageArea> areas = {AreaNumbered(1), AreaNumbered(2), AreaNumbered(3),
                                                  AreaNumbered(4)};
       areas[3].name = "Partial!!";
       std::vector<std::uint8_t> file = fixture::FileOf(areas, 0);
       file.resize(3 * 148 + 10);
       return file;
     },
     [](NamedRecord& config) {
       for (std::size_t n = 1; n <= 3; ++n)
         fixture::PutMessageAreaEntry(config, n, EntryNumbered(n));
       fixture::PutMessageAreaEntry(config, 4, {"Partial!!"});
     }},
    // Every record lands in its own entry; the 201st is never read.
    {"TwoHundredAndOneRecords",
     [] {
       std::vector<fixture::MessageArea> areas;
       for (std::size_t n = 1; n <= 201; ++n) areas.push_back(AreaNumbered(n));
       return fixture::FileOf(areas, 0);
     },
     [](NamedRecord& config) {
       for (std::size_t n = 1; n <= 200; ++n)
         fixture::PutMessageAreaEntry(config, n, EntryNumbered(n));
     }},
};

class MessageAreaFile : public testing::TestWithParam<FileShape> {};

void PrintTo(const FileShape& c, std::ostream* os) { *os << c.name; }

TEST_P(MessageAreaFile, RunConvertsTwoHundredRecords) {
  ScratchDir dir;
  fixture::WriteInputs(dir.path(), {.message_areas = GetParam().file()});

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  NamedRecord expected = fixture::ConfigOfZeroBoard(true);
  GetParam().expected(expected);
  EXPECT_EQ(fixture::Differences(expected, dir.Read(fixture::kLegacyConfigFile)), "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MessageAreaFile, testing::ValuesIn(kFileShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
