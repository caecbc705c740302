// SPDX-License-Identifier: MIT
// revertor-inspect's reports as a process: what the conversion of a board loses
// (--losses), what differs between two files (--diff), the JSON documents (--json),
// code page 437 text under a UTF-8 locale, and inputs of any length.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "harness/as_user.h"
#include "harness/board_fixture.h"
#include "harness/json_schema.h"
#include "harness/pty_screen.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

const fs::path kSample = REVERTOR_SAMPLE_DIR;

// jq's raw output for `filter` over `json`, or a line saying that jq refused it.
std::string Jq(const ScratchDir& dir, const std::string& json, const std::string& filter) {
  dir.Write("jq-input.json", json);
  RunOptions options;
  options.arguments = {"-r", filter, "jq-input.json"};
  RunResult run = RunProgram("jq", dir.path(), options);
  if (run.exit_status != 0) return "(jq: " + run.errors + ")";
  return run.output;
}

void Put(Bytes& bytes, std::size_t offset, const Bytes& values) {
  std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

Bytes Long(std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

Bytes Text(std::uint8_t length, const std::string& chars) {
  Bytes text = {length};
  text.insert(text.end(), chars.begin(), chars.end());
  return text;
}

// The four input files of a board as bytes, all zero and of full size at first.
struct BoardBytes {
  Bytes general = Bytes(fixture::kGeneralRecordSize, 0);
  Bytes message_areas = Bytes(fixture::kMessageAreaCount * fixture::kMessageAreaRecordSize, 0);
  Bytes events = Bytes(fixture::kEventCount * fixture::kEventRecordSize, 0);
  Bytes file_areas = Bytes(fixture::kFileAreaCount * fixture::kFileAreaRecordSize, 0);
  bool without_file_areas = false;
  std::string control_file;  // a Varnolek.Ctl of an earlier run, when not empty

  // Every event without a date, so that an event given a status or a time is not
  // also dated 1 January 1600, the day 0 of a field of zeros.
  BoardBytes() {
    for (std::size_t e = 0; e < fixture::kEventCount; ++e)
      Put(events, e * fixture::kEventRecordSize + 8, Long(-1));
  }

  void WriteInto(const fs::path& dir) const {
    fixture::WriteInputs(dir, {general, message_areas, events,
                               without_file_areas ? std::nullopt : std::optional(file_areas)});
    if (!control_file.empty())
      std::ofstream(dir / "Varnolek.Ctl", std::ios::binary) << control_file;
  }
};

constexpr std::size_t kMsg = fixture::kMessageAreaRecordSize;
constexpr std::size_t kEvent = fixture::kEventRecordSize;
constexpr std::size_t kFileArea = fixture::kFileAreaRecordSize;

// One kind of loss: how a board of zeros is changed to show it, and the loss the
// report gives for it: file, record, offset, field, what, and the field that keeps
// part of it ("null" for none), tab-separated as jq writes them.
struct LossCase {
  std::string name;
  std::function<void(BoardBytes&)> change;
  std::string loss;
};

const LossCase kLossCases[] = {
    {"GeneralTextCutTo40",
     [](BoardBytes& b) { Put(b.general, 13, Text(55, std::string(55, 'n'))); },
     "text-cut\tTarvaCFG.Dat\tnull\t13\tText13\tcut to 40 characters\tText8"},
    {"GeneralLengthByteAboveItsCapacity",
     [](BoardBytes& b) { Put(b.general, 155, Text(200, std::string(40, 'p'))); },
     "text-over-capacity\tTarvaCFG.Dat\tnull\t155\tText155\tlength byte above the field's capacity "
     "of 40\tText150"},
    // Text1236 has room for 58 characters before Text1295, Text705 for 60: a length
    // byte of 61 loses one character, though the text reaches into the next field.
    {"GeneralTextReachingIntoTheNextField",
     [](BoardBytes& b) { Put(b.general, 1236, Text(61, std::string(58, 'm'))); },
     "text-over-capacity\tTarvaCFG.Dat\tnull\t1236\tText1236\tlength byte above the field's "
     "capacity of 58\tText705"},
    {"GeneralByteKeptAsAFlag", [](BoardBytes& b) { b.general[1565] = 7; },
     "flag-only\tTarvaCFG.Dat\tnull\t1565\tByte1565\tConfig.Bbs keeps only whether it is "
     "0\tFlag804"},
    {"GeneralBytesNeverRead", [](BoardBytes& b) { b.general[2000] = 7; },
     "never-read\tTarvaCFG.Dat\tnull\t1566\tbytes 1566 .. 2083\tnever read\tnull"},
    {"MessageAreaNameCutTo16",
     [](BoardBytes& b) { Put(b.message_areas, kMsg, Text(20, "Twenty characters!!!")); },
     "text-cut\tMsgCFG.Dat\t2\t148\tName\tcut to 16 characters\tName"},
    {"MessageAreaNameLengthByteAboveItsCapacity",
     [](BoardBytes& b) { b.message_areas[2 * kMsg] = 41; },
     "text-over-capacity\tMsgCFG.Dat\t3\t296\tName\tlength byte above the field's capacity of "
     "40\tName"},
    {"MessageAreaThirdGroupDropped", [](BoardBytes& b) { b.message_areas[3 * kMsg + 124] = 5; },
     "group-dropped\tMsgCFG.Dat\t4\t568\tGroups[3]\tdropped: Config.Bbs has no place for it\tnull"},
    {"MessageAreaBytesNeverRead", [](BoardBytes& b) { b.message_areas[4 * kMsg + 100] = 1; },
     "never-read\tMsgCFG.Dat\t5\t637\tbytes 45 .. 111\tnever read\tnull"},
    {"EventStatusTwo", [](BoardBytes& b) { b.events[0] = 2; },
     "status-mapped\tEventCFG.Dat\t1\t0\tStatus\tConfig.Bbs has no such status\tStatus"},
    {"EventBytesNeverRead", [](BoardBytes& b) { b.events[3 * kEvent + 15] = 9; },
     "never-read\tEventCFG.Dat\t4\t69\tbytes 12 .. 18\tnever read\tnull"},
    // A record whose read bytes are all zero is an empty entry, dated or not: the
    // byte that is never read is its only loss.
    {"EventOfZerosButItsLastByte",
     [](BoardBytes& b) {
       Put(b.events, 2 * kEvent + 8, Long(0));
       b.events[2 * kEvent + 18] = 1;
     },
     "never-read\tEventCFG.Dat\t3\t50\tbytes 12 .. 18\tnever read\tnull"},
    {"EventBytesAfterTheLastRecord", [](BoardBytes& b) { b.events.resize(b.events.size() + 3, 0); },
     "after-last-record\tEventCFG.Dat\tnull\t570\tbytes 570 .. 572\tnot read: 3 bytes after the "
     "last record\tnull"},
    {"FileAreaNotListed", [](BoardBytes& b) { Put(b.file_areas, 0, Text(2, "QB")); },
     "area-not-listed\tFileCFG.Dat\t1\t0\tName\tthe area is not listed in Varnolek.Ctl\tnull"},
    {"FileAreaPathLengthByteAboveItsCapacity",
     [](BoardBytes& b) {
       Put(b.file_areas, kFileArea, Text(7, "Uploads"));
       Put(b.file_areas, kFileArea + 67, Text(70, std::string(66, 'p')));
     },
     "text-over-capacity\tFileCFG.Dat\t2\t301\tPath\tlength byte above the field's capacity of "
     "66\tVarnolek.Ctl"},
    {"FileAreaBytesNeverRead",
     [](BoardBytes& b) {
       Put(b.file_areas, 2 * kFileArea, Text(4, "Misc"));
       b.file_areas[2 * kFileArea + 150] = 1;
     },
     "never-read\tFileCFG.Dat\t3\t602\tbytes 134 .. 203\tnever read\tnull"},
    {"GeneralTimeWithSeconds", [](BoardBytes& b) { Put(b.general, 1299, Long(45296)); },
     "time-seconds\tTarvaCFG.Dat\tnull\t1299\tTime1299\tthe seconds are lost: 12:34:56 is kept "
     "as 12:34\tTimeText562"},
    // The day's last second still has seconds to lose; the next midnight is no time.
    {"GeneralTimeOfTheLastSecond", [](BoardBytes& b) { Put(b.general, 1303, Long(86399)); },
     "time-seconds\tTarvaCFG.Dat\tnull\t1303\tTime1303\tthe seconds are lost: 23:59:59 is kept "
     "as 23:59\tTimeText568"},
    {"GeneralTimeOfTheNextMidnight", [](BoardBytes& b) { Put(b.general, 1307, Long(86400)); },
     "time-out-of-day\tTarvaCFG.Dat\tnull\t1307\tTime1307\t86400 seconds is no time of day: it "
     "is kept as 24:00, not one either\tTimeText574"},
    {"GeneralTimeOutOfTheDay", [](BoardBytes& b) { Put(b.general, 1323, Long(90000)); },
     "time-out-of-day\tTarvaCFG.Dat\tnull\t1323\tTime1323\t90000 seconds is no time of day: it "
     "is kept as 25:00, not one either\tTimeText592"},
    {"EventTimeBelowTheDay", [](BoardBytes& b) { Put(b.events, 4 * kEvent + 1, Long(-2)); },
     "time-out-of-day\tEventCFG.Dat\t5\t77\tStartTime\t-2 seconds is no time of day: it is kept "
     "as 00:00, which reads as 00:00\tStartTimeText"},
    {"EventTimeOfTheTenthDay", [](BoardBytes& b) { Put(b.events, 7 * kEvent + 1, Long(921600)); },
     "time-out-of-day\tEventCFG.Dat\t8\t134\tStartTime\t921600 seconds is no time of day: it is "
     "kept as 00:00, which reads as 00:00\tStartTimeText"},
    {"EventDateOfAnotherCentury",
     [](BoardBytes& b) { Put(b.events, 5 * kEvent + 8, Long(155952)); },
     "date-century\tEventCFG.Dat\t6\t103\tEventDate\tthe century is lost: 2026-12-25 is kept as "
     "12/25/26, which reads as 1926\tEventDateText"},
    {"EventDateOfALeapDayLost",
     [](BoardBytes& b) { Put(b.events, 8 * kEvent + 8, Long(146097 + 59)); },
     "date-century\tEventCFG.Dat\t9\t160\tEventDate\tthe century is lost: 2000-02-29 is kept as "
     "02/29/00, no date\tEventDateText"},
    {"EventDayThatIsNoDate", [](BoardBytes& b) { Put(b.events, 6 * kEvent + 8, Long(-5)); },
     "date-invalid\tEventCFG.Dat\t7\t122\tEventDate\tday -5 is no date: it is kept as 01/-4/00, "
     "not one either\tEventDateText"},
    {"EventDayAfterTheLastDate", [](BoardBytes& b) { Put(b.events, 9 * kEvent + 8, Long(876582)); },
     "date-invalid\tEventCFG.Dat\t10\t179\tEventDate\tday 876582 is no date: it is kept as "
     "01/01/00, which reads as 1900-01-01\tEventDateText"},
    // An area that is not listed still widens the list's first column by its path.
    {"FileAreaNotListedWithAnOverlongPath",
     [](BoardBytes& b) { Put(b.file_areas, 3 * kFileArea + 67, Text(90, std::string(66, 'q'))); },
     "area-not-listed\tFileCFG.Dat\t4\t702\tName\tthe area is not listed in "
     "Varnolek.Ctl\tnull\n"
     "text-over-capacity\tFileCFG.Dat\t4\t769\tPath\tlength byte above the field's capacity of "
     "66; the area is not listed, yet its path widens the first column of Varnolek.Ctl\tnull"},
    {"FileAreaNameWithSpaces",
     [](BoardBytes& b) { Put(b.file_areas, 4 * kFileArea, Text(8, "My Files")); },
     "name-space\tFileCFG.Dat\t5\t936\tName\tspaces become _, which cannot be told from a "
     "_\tVarnolek.Ctl"},
    {"FileAreaNameBreakingItsLine",
     [](BoardBytes& b) { Put(b.file_areas, 5 * kFileArea, Text(7, "Up\rload")); },
     "control-byte\tFileCFG.Dat\t6\t1170\tName\tholds the control byte CR, which breaks its line "
     "of Varnolek.Ctl\tVarnolek.Ctl"},
    {"FileAreaPathShiftingItsColumns",
     [](BoardBytes& b) {
       Put(b.file_areas, 6 * kFileArea, Text(4, "Misc"));
       Put(b.file_areas, 6 * kFileArea + 67, Text(5, "C:\t\\M"));
     },
     "control-byte\tFileCFG.Dat\t7\t1471\tPath\tholds the control byte \\x09, which shifts the "
     "columns of its line in Varnolek.Ctl\tVarnolek.Ctl"},
    // One character past each capacity, where the ones at it are kept whole.
    {"GeneralTextOf41IntoForty",
     [](BoardBytes& b) { Put(b.general, 196, Text(41, std::string(40, 'q'))); },
     "text-over-capacity\tTarvaCFG.Dat\tnull\t196\tText196\tlength byte above the field's capacity "
     "of 40\tText191"},
    {"MessageAreaNameOf17",
     [](BoardBytes& b) { Put(b.message_areas, 6 * kMsg, Text(17, "Seventeen chars!!")); },
     "text-cut\tMsgCFG.Dat\t7\t888\tName\tcut to 16 characters\tName"},
    {"MessageAreaNameOf40",
     [](BoardBytes& b) { Put(b.message_areas, 7 * kMsg, Text(40, std::string(40, 'm'))); },
     "text-cut\tMsgCFG.Dat\t8\t1036\tName\tcut to 16 characters\tName"},
    {"FileAreaNameOf67",
     [](BoardBytes& b) { Put(b.file_areas, 9 * kFileArea, Text(67, std::string(66, 'n'))); },
     "text-over-capacity\tFileCFG.Dat\t10\t2106\tName\tlength byte above the field's capacity of "
     "66\tVarnolek.Ctl"},
    // An unlisted area's path of 66 characters widens the first column by no more
    // than a listed one may.
    {"FileAreaNotListedWithAPathOf66",
     [](BoardBytes& b) { Put(b.file_areas, 10 * kFileArea + 67, Text(66, std::string(66, 'q'))); },
     "area-not-listed\tFileCFG.Dat\t11\t2340\tName\tthe area is not listed in "
     "Varnolek.Ctl\tnull"},
    // A number alone is something the board holds, though no line lists it.
    {"FileAreaOfOnlyANumber",
     [](BoardBytes& b) {
       Put(b.file_areas, 11 * kFileArea + 204, {7, 0});
     },
     "area-not-listed\tFileCFG.Dat\t12\t2574\tName\tthe area is not listed in "
     "Varnolek.Ctl\tnull"},
    // DEL is a control byte as well: a terminal shows nothing for it.
    {"FileAreaNameWithADelete",
     [](BoardBytes& b) { Put(b.file_areas, 12 * kFileArea, Text(5, "Mi\x7Fsc")); },
     "control-byte\tFileCFG.Dat\t13\t2808\tName\tholds the control byte \\x7F, which shifts "
     "the columns of its line in Varnolek.Ctl\tVarnolek.Ctl"},
    // Of a tab and a CR after it, the CR is the one that breaks the line.
    {"FileAreaNameWithATabBeforeACr",
     [](BoardBytes& b) { Put(b.file_areas, 13 * kFileArea, Text(8, "Up\tlo\rad")); },
     "control-byte\tFileCFG.Dat\t14\t3042\tName\tholds the control byte CR, which breaks its "
     "line of Varnolek.Ctl\tVarnolek.Ctl"},
    // A record of nothing but a byte that is never read is not an area.
    {"FileAreaRecordOfOnlyANeverReadByte",
     [](BoardBytes& b) { b.file_areas[8 * kFileArea + 150] = 1; },
     "never-read\tFileCFG.Dat\t9\t2006\tbytes 134 .. 203\tnever read\tnull"},
    {"ControlFileLeftStale",
     [](BoardBytes& b) {
       b.without_file_areas = true;
       b.control_file = "C:\\FILES   1   Files\r\n";
     },
     "control-file-stale\tVarnolek.Ctl\tnull\tnull\t\tleft as it is, since FileCFG.Dat is not "
     "there: it no longer matches the board\tnull"},
};

constexpr char kLossFilter[] =
    ".losses[] | [.code, .file, .record, .offset, .field, .what, (.kept.field // null)] | "
    "map(tostring) | join(\"\\t\")";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = LinesOf(text);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The loss rows of the text report: every line after the heading and the column
// line that begins with the file's name.
std::vector<std::string> TextRows(const std::string& report) {
  std::vector<std::string> rows;
  for (const std::string& line : LinesOf(report)) {
    if (line.empty()) break;  // the fixed values follow
    if (line.starts_with("  ") && !line.starts_with("  FILE")) rows.push_back(line);
  }
  return rows;
}

// The section after the losses: what Config.Bbs holds whatever the board, from the
// constants of the conversion and the stretches no rule writes.
const std::string kFixedValues =
    "\n"
    "Fixed values of Config.Bbs, the same for every board:\n"
    "  OFFSET  FIELD            VALUE\n"
    "     984  Word984          2\n"
    "     986  ConnectText986   [12] \"CONNECT 4800\"\n"
    "    1078  (never written)  2 bytes that no field covers: all 0\n"
    "    1090  (never written)  200 bytes that no field covers: all 0\n"
    "    1290  Byte1290         0\n"
    "    1332  Word1332         0\n"
    "    1334  Word1334         0\n"
    "    1340  Byte1340         0\n";

class InspectorLossOfEachKind : public testing::TestWithParam<LossCase> {};

TEST_P(InspectorLossOfEachKind, IsTheOneLineOfTheReport) {
  ScratchDir dir;
  BoardBytes board;
  GetParam().change(board);
  board.WriteInto(dir.path());

  std::size_t count = LinesOf(GetParam().loss).size();
  RunResult text = RunInspector(dir.path(), {"--losses"});
  EXPECT_EQ(text.exit_status, 1) << text.errors;
  EXPECT_TRUE(text.output.starts_with("Losses converting the board in .: " + std::to_string(count) +
                                      (count == 1 ? " value" : " values") +
                                      " that Config.Bbs and Varnolek.Ctl cannot hold whole\n"))
      << text.output;
  EXPECT_EQ(TextRows(text.output).size(), count) << text.output;

  RunResult json = RunInspector(dir.path(), {"--losses", "--json"});
  EXPECT_EQ(json.exit_status, 1) << json.errors;
  EXPECT_EQ(Jq(dir, json.output, kLossFilter), GetParam().loss + "\n");
}

INSTANTIATE_TEST_SUITE_P(, InspectorLossOfEachKind, testing::ValuesIn(kLossCases),
                         [](const auto& info) { return info.param.name; });

// Every kind of loss at once, each in its own place: one line for each, and each
// line's text says the same as its JSON.
TEST(InspectorLosses, EveryKindOnOneBoardGivesOneLineEach) {
  ScratchDir dir;
  BoardBytes board;
  std::vector<std::string> expected;
  for (const LossCase& loss : kLossCases) {
    BoardBytes alone;
    loss.change(alone);
    // A board without FileCFG.Dat is a case of its own.
    if (alone.without_file_areas) continue;
    loss.change(board);
    for (const std::string& line : LinesOf(loss.loss)) expected.push_back(line);
  }
  board.WriteInto(dir.path());

  RunResult json = RunInspector(dir.path(), {"--losses", "--json"});
  EXPECT_EQ(json.exit_status, 1) << json.errors;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Lines(Jq(dir, json.output, kLossFilter)), expected);

  RunResult text = RunInspector(dir.path(), {"--losses"});
  std::vector<std::string> rows = TextRows(text.output);
  ASSERT_EQ(rows.size(), expected.size()) << text.output;
  // The columns of one row: file, record (none), offset, field, loss, input, kept.
  auto text13 = std::find_if(rows.begin(), rows.end(), [](const std::string& row) {
    return row.starts_with("  TarvaCFG.Dat ") && row.find("  13  Text13  ") != std::string::npos;
  });
  ASSERT_NE(text13, rows.end()) << text.output;
  EXPECT_NE(text13->find("  cut to 40 characters  "), std::string::npos) << *text13;
  EXPECT_NE(text13->find("  [55] \"" + std::string(55, 'n') + "\"  "), std::string::npos);
  EXPECT_TRUE(text13->ends_with("  Text8 [40] \"" + std::string(40, 'n') + "\"")) << *text13;
}

const std::string kNothingLost = "Nothing is lost converting the board in .\n";

// Values that Config.Bbs and Varnolek.Ctl keep whole, at the edges of what they
// keep: no row, and status 0.
struct KeptCase {
  std::string name;
  std::function<void(BoardBytes&)> change;
};

const KeptCase kKeptCases[] = {
    // No time and no date become blanks, which is how the legacy layout says none.
    {"GeneralTimesWithoutATime",
     [](BoardBytes& b) {
       for (std::size_t at : {1299, 1303, 1307, 1311, 1319, 1323}) Put(b.general, at, Long(-1));
     }},
    {"EventsWithoutATimeOrADate",
     [](BoardBytes& b) {
       for (std::size_t e = 0; e < fixture::kEventCount; ++e)
         Put(b.events, e * kEvent + 1, Long(-1));
     }},
    {"TimesOfTheDayInWholeMinutes",
     [](BoardBytes& b) {
       Put(b.general, 1299, Long(86340));
       Put(b.events, 1, Long(30600));
     }},
    {"EventDatesOfTheTwentiethCentury",
     [](BoardBytes& b) {
       Put(b.events, 8, Long(144096));               // 1994-07-10
       Put(b.events, kEvent + 8, Long(109573));      // 1900-01-01
       Put(b.events, 2 * kEvent + 8, Long(146096));  // 1999-12-31
     }},
    // Text705 holds 60 characters: Text1236's 58, then the bytes after them.
    {"GeneralTextOf59IntoSixty",
     [](BoardBytes& b) { Put(b.general, 1236, Text(59, std::string(58, 'm'))); }},
    {"GeneralTextOf60IntoSixty",
     [](BoardBytes& b) { Put(b.general, 1236, Text(60, std::string(58, 'm'))); }},
    {"GeneralTextOf40IntoForty",
     [](BoardBytes& b) { Put(b.general, 155, Text(40, std::string(40, 'p'))); }},
    {"MessageAreaNameOf16",
     [](BoardBytes& b) { Put(b.message_areas, 0, Text(16, "Sixteen chars!!!")); }},
    {"FileAreaNameAndPathOf66",
     [](BoardBytes& b) {
       Put(b.file_areas, 0, Text(66, std::string(66, 'n')));
       Put(b.file_areas, 67, Text(66, std::string(66, 'p')));
     }},
    // Characters after an empty name are no area and are read with the name.
    {"FileAreaByteAfterAnEmptyName", [](BoardBytes& b) { b.file_areas[kFileArea + 1] = 'x'; }},
    {"FileAreasMissingWithoutAControlFile", [](BoardBytes& b) { b.without_file_areas = true; }},
};

class InspectorKeptWhole : public testing::TestWithParam<KeptCase> {};

TEST_P(InspectorKeptWhole, IsNoLoss) {
  ScratchDir dir;
  BoardBytes board;
  GetParam().change(board);
  board.WriteInto(dir.path());

  RunResult text = RunInspector(dir.path(), {"--losses"});
  EXPECT_EQ(text.exit_status, 0) << text.errors;
  EXPECT_TRUE(text.output.starts_with(kNothingLost)) << text.output;
  RunResult json = RunInspector(dir.path(), {"--losses", "--json"});
  EXPECT_EQ(json.exit_status, 0) << json.errors;
  EXPECT_EQ(Jq(dir, json.output, kLossFilter), "");
}

INSTANTIATE_TEST_SUITE_P(, InspectorKeptWhole, testing::ValuesIn(kKeptCases),
                         [](const auto& info) { return info.param.name; });

// Boards where nothing is lost, and boards that cannot be looked at: the output,
// what goes to standard error, and the status.
struct LossesOutcome {
  std::string name;
  std::vector<std::string> absent;                           // of the four input files
  std::vector<std::pair<std::string, std::string>> renamed;  // from, to
  std::vector<std::string> arguments;
  int status;
  std::string output;
  std::string errors;
  // Symbolic links of the user's own: the name, and the file it leads to (the
  // file once under that name, or a new one for a product).
  std::vector<std::pair<std::string, std::string>> linked;
};

const LossesOutcome kLossesOutcomes[] = {
    {"AllZerosOfFullSize", {}, {}, {"--losses"}, 0, kNothingLost + kFixedValues, "", {}},
    {"NamesInCapitals",
     {},
     {{"TarvaCFG.Dat", "TARVACFG.DAT"}, {"EventCFG.Dat", "eventcfg.dat"}},
     {"--losses"},
     0,
     kNothingLost + kFixedValues,
     "",
     {}},
    {"OtherDirectory",
     {},
     {},
     {"--losses", "board"},
     0,
     "Nothing is lost converting the board in board\n" + kFixedValues,
     "",
     {}},
    {"EventsAndFileAreasMissing",
     {"EventCFG.Dat", "FileCFG.Dat"},
     {},
     {"--losses"},
     0,
     kNothingLost + "EventCFG.Dat is not there: its part is skipped, as the run skips it\n" +
         "FileCFG.Dat is not there: its part is skipped, as the run skips it\n" + kFixedValues,
     "",
     {}},
    {"GeneralSettingsMissing",
     {"TarvaCFG.Dat"},
     {},
     {"--losses"},
     2,
     "",
     "revertor-inspect: ./TarvaCFG.Dat: No such file or directory; the run converts nothing "
     "without it\n",
     {}},
    {"MessageAreasMissing",
     {"MsgCFG.Dat"},
     {},
     {"--losses"},
     2,
     "",
     "revertor-inspect: ./MsgCFG.Dat: No such file or directory; the run converts nothing "
     "without it\n",
     {}},
    // The run follows the user's own links, to a product as to an input.
    {"ConfigThatIsALink",
     {},
     {},
     {"--losses"},
     0,
     kNothingLost + kFixedValues,
     "",
     {{"Config.BBs", "Config.node1"}}},
    {"GeneralSettingsThatIsALink",
     {},
     {},
     {"--losses"},
     0,
     kNothingLost + kFixedValues,
     "",
     {{"TarvaCFG.Dat", "TarvaCFG.node1"}}},
};

class InspectorLossesOutcome : public testing::TestWithParam<LossesOutcome> {};

TEST_P(InspectorLossesOutcome, StatusOutputAndErrors) {
  ScratchDir dir;
  const LossesOutcome& c = GetParam();
  fs::path board = c.arguments.size() > 1 ? dir / c.arguments[1] : dir.path();
  fs::create_directories(board);
  BoardBytes().WriteInto(board);
  for (const std::string& name : c.absent) fs::remove(board / name);
  for (const auto& [from, to] : c.renamed) fs::rename(board / from, board / to);
  for (const auto& [name, target] : c.linked) {
    if (fs::exists(board / name))
      fs::rename(board / name, board / target);
    else
      std::ofstream(board / target).put('x');
    fs::create_symlink(target, board / name);
  }

  RunResult run = RunInspector(dir.path(), c.arguments);
  EXPECT_EQ(run.exit_status, c.status);
  EXPECT_EQ(run.output, c.output);
  EXPECT_EQ(run.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(, InspectorLossesOutcome, testing::ValuesIn(kLossesOutcomes),
                         [](const auto& info) { return info.param.name; });

// Boards on which the run itself would stop with error 005: the report says where
// and why before the losses, and ends with 2 when the run would write nothing. The
// real run on the same board, by the same user, ends with 005 at that file's step.
struct StopCase {
  std::string name;
  std::function<void(const fs::path&)> change;  // of a board of zeros
  int status;
  std::string first_line;
  std::string writes;            // the products written before the stop, as jq joins them
  std::string run_step;          // the run's last transcript line before its error
  bool as_other_user = false;    // the board is root's, mode 0644, and the unprivileged user runs
  bool read_only_mount = false;  // the board is then bound onto itself read-only
};

// The directory `path` bound onto itself read-only for the life of the object.
class ReadOnlyBind {
 public:
  explicit ReadOnlyBind(const fs::path& path) : path_(path) {
    if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why_ = std::string("bind mount: ") + std::strerror(errno);
      return;
    }
    bound_ = true;
    if (mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      why_ = std::string("read-only remount: ") + std::strerror(errno);
  }
  ~ReadOnlyBind() {
    if (bound_) umount2(path_.c_str(), MNT_DETACH);
  }
  ReadOnlyBind(const ReadOnlyBind&) = delete;
  ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;

  // Why the directory could not be made read-only; "" when it is.
  const std::string& why() const { return why_; }

 private:
  fs::path path_;
  bool bound_ = false;
  std::string why_;
};

void ReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

const StopCase kStopCases[] = {
    {"ReadOnlyGeneralSettings", [](const fs::path& d) { ReadOnly(d / "TarvaCFG.Dat"); }, 2,
     "The run would stop with error 005 at TarvaCFG.Dat: it is read-only, and the run opens its "
     "inputs for reading and writing; it writes neither Config.Bbs nor Varnolek.Ctl",
     "", "Reading : TarvaCFG.Dat"},
    {"ReadOnlyFileAreas", [](const fs::path& d) { ReadOnly(d / "FileCFG.Dat"); }, 2,
     "The run would stop with error 005 at FileCFG.Dat: it is read-only, and the run opens its "
     "inputs for reading and writing; it writes neither Config.Bbs nor Varnolek.Ctl",
     "", "Reading : FileCFG.Dat"},
    {"ControlFileThatIsADirectory",
     [](const fs::path& d) { fs::create_directory(d / "VARNOLEK.CTL"); }, 2,
     "The run would stop with error 005 at VARNOLEK.CTL: it is a directory, and the run replaces "
     "it; it writes neither Config.Bbs nor Varnolek.Ctl",
     "", "Writting : Varnolek.Ctl"},
    {"ReadOnlyConfigBbs",
     [](const fs::path& d) {
       std::ofstream(d / "Config.BBs").put('x');
       ReadOnly(d / "Config.BBs");
     },
     1,
     "The run would stop with error 005 at Config.BBs: it is read-only, and the run replaces it; "
     "it writes Varnolek.Ctl, but not Config.Bbs",
     "Varnolek.Ctl", "Writting : Config.Bbs"},
    {"ReadOnlyConfigBbsWithoutFileAreas",
     [](const fs::path& d) {
       fs::remove(d / "FileCFG.Dat");
       std::ofstream(d / "Config.BBs").put('x');
       ReadOnly(d / "Config.BBs");
     },
     2,
     "The run would stop with error 005 at Config.BBs: it is read-only, and the run replaces it; "
     "it writes neither Config.Bbs nor Varnolek.Ctl",
     "", "Writting : Config.Bbs"},
    // Root's files, which the owner may write but the unprivileged user may not.
    {"InputsOfAnotherUser", [](const fs::path&) {}, 2,
     "The run would stop with error 005 at TarvaCFG.Dat: this user may not write it, and the run "
     "opens its inputs for reading and writing; it writes neither Config.Bbs nor Varnolek.Ctl",
     "", "Reading : TarvaCFG.Dat", true},
    // The inputs are the user's; the products would have to be made in root's directory.
    {"ProductsInADirectoryOfAnotherUser",
     [](const fs::path& d) {
       for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
         fs::permissions(d / input, fs::perms(0666));
     },
     2,
     "The run would stop with error 005 at Varnolek.Ctl: this user may not make files in the "
     "board's directory, and the run creates it there; it writes neither Config.Bbs nor "
     "Varnolek.Ctl",
     "", "Writting : Varnolek.Ctl", true},
    // The run refuses a FIFO under a product's name, as it would wait on it for ever.
    {"FifoUnderConfigBbs",
     [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "Config.BBs").c_str(), 0644), 0); }, 1,
     "The run would stop with error 005 at Config.BBs: it is not a regular file, and the run "
     "replaces it; it writes Varnolek.Ctl, but not Config.Bbs",
     "Varnolek.Ctl", "Writting : Config.Bbs"},
    // No user may write a file of a read-only mount, whatever its mode says.
    {"InputsOnAReadOnlyMount", [](const fs::path&) {}, 2,
     "The run would stop with error 005 at TarvaCFG.Dat: this user may not write it, and the run "
     "opens its inputs for reading and writing; it writes neither Config.Bbs nor Varnolek.Ctl",
     "", "Reading : TarvaCFG.Dat", false, true},
};

class InspectorRunThatWouldStop : public testing::TestWithParam<StopCase> {};

TEST_P(InspectorRunThatWouldStop, IsSaidFirst) {
  const StopCase& c = GetParam();
  if (c.as_other_user) {
    SKIP_UNLESS_ROOT();
  }
  ScratchDir dir;
  BoardBytes().WriteInto(dir.path());
  if (c.as_other_user) {
    fs::permissions(dir.path(), fs::perms(0755));
    for (const auto& entry : fs::directory_iterator(dir.path()))
      fs::permissions(entry.path(), fs::perms(0644));
  }
  c.change(dir.path());
  std::optional<ReadOnlyBind> read_only;
  if (c.read_only_mount) {
    SKIP_UNLESS_ROOT();
    read_only.emplace(dir.path());
    if (!read_only->why().empty()) GTEST_SKIP() << "cannot mount here: " << read_only->why();
  }
  RunOptions options;
  if (c.as_other_user) options.wrapper = kAsUnprivilegedUser;

  RunResult run = RunRevertor(dir.path(), options);
  EXPECT_EQ(run.exit_status, 5);
  std::vector<std::string> transcript = LinesOf(run.output);
  ASSERT_GE(transcript.size(), 2u) << run.output;
  EXPECT_EQ(transcript[transcript.size() - 2], c.run_step);
  EXPECT_EQ(transcript.back().substr(0, 21), "Runtime error 005 at ") << run.output;

  RunResult text = RunInspector(dir.path(), {"--losses"}, options);
  EXPECT_EQ(text.exit_status, GetParam().status) << text.errors;
  EXPECT_EQ(text.errors, "");
  ASSERT_FALSE(LinesOf(text.output).empty());
  EXPECT_EQ(LinesOf(text.output)[0], GetParam().first_line);
  EXPECT_EQ(LinesOf(text.output).at(1).substr(0, 16), "Nothing is lost ");

  RunResult json = RunInspector(dir.path(), {"--json", "--losses"}, options);
  EXPECT_EQ(json.exit_status, GetParam().status);
  ScratchDir jq_dir;  // the board's own may be read-only
  EXPECT_EQ(Jq(jq_dir, json.output,
               ".stop | [.error, (.writes | join(\" \"))] | map(tostring) | join(\"/\")"),
            "5/" + GetParam().writes + "\n");
}

INSTANTIATE_TEST_SUITE_P(, InspectorRunThatWouldStop, testing::ValuesIn(kStopCases),
                         [](const auto& info) { return info.param.name; });

TEST(InspectorLosses, InputThatIsADirectoryCannotBeRead) {
  ScratchDir dir;
  BoardBytes().WriteInto(dir.path());
  fs::remove(dir / "FileCFG.Dat");
  fs::create_directory(dir / "FileCFG.Dat");
  RunResult run = RunInspector(dir.path(), {"--losses"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors, "revertor-inspect: ./FileCFG.Dat: is a directory\n");
  EXPECT_EQ(run.output, "");
}

// Files that the unprivileged user may not read, or a board directory it may not
// search (root reads everything): --losses and --diff end with 2 and name the
// file on standard error.
struct Unreadable {
  std::string name;
  std::string denied;  // the file or directory whose permissions are taken away
  std::vector<std::string> arguments;
  std::string errors;
};

const Unreadable kUnreadables[] = {
    {"LossesOfAnUnreadableInput",
     "EventCFG.Dat",
     {"--losses"},
     "revertor-inspect: ./EventCFG.Dat: Permission denied\n"},
    {"LossesOfABoardThatCannotBeSearched",
     "board",
     {"--losses", "board"},
     "revertor-inspect: board/TarvaCFG.Dat: Permission denied\n"},
    {"DiffWithAnUnreadableSecondFile",
     "board/MsgCFG.Dat",
     {"--diff", "MsgCFG.Dat", "board/MsgCFG.Dat"},
     "revertor-inspect: board/MsgCFG.Dat: Permission denied\n"},
};

// The error line without the program's name and the line end, as a JSON string.
std::string QuotedError(const std::string& errors) {
  std::string error = errors.substr(std::string("revertor-inspect: ").size());
  error.pop_back();
  return "\"" + error + "\"";
}

class InspectorUnreadable : public testing::TestWithParam<Unreadable> {};

TEST_P(InspectorUnreadable, EndsWithTwoAndNamesTheFile) {
  SKIP_UNLESS_ROOT();
  ScratchDir dir;
  BoardBytes().WriteInto(dir.path());
  fs::create_directory(dir / "board");
  BoardBytes().WriteInto(dir / "board");
  fs::permissions(dir / GetParam().denied, fs::perms::none);

  for (bool as_json : {false, true}) {
    SCOPED_TRACE(as_json ? "--json" : "text");
    RunOptions options;
    options.arguments = GetParam().arguments;
    if (as_json) options.arguments.insert(options.arguments.begin(), "--json");
    options.wrapper = kAsUnprivilegedUser;
    RunResult run = RunProgram(REVERTOR_INSPECT, dir.path(), options);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors, GetParam().errors);
    // A report that cannot be made is still a document for a script to read.
    if (as_json) {
      EXPECT_EQ(JsonSchemaProblems(run.output, options.arguments), "");
      EXPECT_EQ(run.output, "{\"format\":\"revertor-inspect/1\",\"error\":" +
                                QuotedError(GetParam().errors) + "}\n");
    } else {
      EXPECT_EQ(run.output, "");
    }
  }
  fs::permissions(dir / GetParam().denied, fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(, InspectorUnreadable, testing::ValuesIn(kUnreadables),
                         [](const auto& info) { return info.param.name; });

// Two Config.Bbs records, B made from A by `change`, and what --diff finds: the
// heading's count, and the offset, entry and name of each row, as jq writes them.
struct DiffCase {
  std::string name;
  std::function<void(Bytes&)> change;
  int status;
  std::string heading;  // after the kind
  std::string differences;
};

const DiffCase kDiffCases[] = {
    {"Equal", [](Bytes&) {}, 0, "no field differs", ""},
    {"OneWordOneTextOneMessageArea",
     [](Bytes& b) {
       b[0] = 77;                                // Word0
       Put(b, 8, Text(15, "Another Board !"));   // Text8
       Put(b, 1911 + 2 * 39, Text(5, "Chess"));  // entry 3's Name
     },
     1, "3 fields differ", "field\t0\tnull\tWord0\nfield\t8\tnull\tText8\nfield\t1989\t3\tName\n"},
    // A byte after a text's characters is in no field's value: its own row.
    {"OnlyAfterATextsCharacters", [](Bytes& b) { b[8 + 70] = 1; }, 1,
     "no field differs; 1 run of bytes that no field shows", "bytes\t78\tnull\tnull\n"},
    {"AfterATextAndInIt",
     [](Bytes& b) {
       b[9] = 'Z';
       b[8 + 69] = 2;
       b[8 + 70] = 3;
     },
     1, "1 field differs; 1 run of bytes that no field shows",
     "field\t8\tnull\tText8\nbytes\t77\tnull\tnull\n"},
    // The rows go by offset, bytes that no field shows among the fields.
    {"BytesBeforeALaterField",
     [](Bytes& b) {
       b[8 + 70] = 1;
       Put(b, 1911 + 2 * 39, Text(5, "Chess"));
     },
     1, "1 field differs; 1 run of bytes that no field shows",
     "bytes\t78\tnull\tnull\nfield\t1989\t3\tName\n"},
    // Bytes that no rule writes are a field of their own, a stretch.
    {"InAStretchNoRuleWrites", [](Bytes& b) { b[1100] = 9; }, 1, "1 field differs",
     "field\t1090\tnull\tnull\n"},
};

class InspectorDiff : public testing::TestWithParam<DiffCase> {};

TEST_P(InspectorDiff, ListsTheFieldsThatDiffer) {
  ScratchDir dir;
  std::ifstream sample(kSample / "expected" / "Config.BBs", std::ios::binary);
  Bytes a((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
  ASSERT_EQ(a.size(), fixture::kLegacyConfigSize);
  Bytes b = a;
  GetParam().change(b);
  fs::create_directory(dir / "new");
  dir.Write("Config.BBs", a);
  dir.Write("new/Config.BBs", b);

  RunResult text = RunInspector(dir.path(), {"--diff", "Config.BBs", "new/Config.BBs"});
  EXPECT_EQ(text.exit_status, GetParam().status) << text.errors;
  EXPECT_TRUE(text.output.starts_with(
      "Config.BBs and new/Config.BBs: legacy configuration record (Config.Bbs), " +
      GetParam().heading + "\n"))
      << text.output;
  std::size_t rows = LinesOf(GetParam().differences).size();
  EXPECT_EQ(LinesOf(text.output).size(), rows == 0 ? 1 : rows + 2) << text.output;

  RunResult json = RunInspector(dir.path(), {"--json", "--diff", "Config.BBs", "new/Config.BBs"});
  EXPECT_EQ(json.exit_status, GetParam().status);
  EXPECT_EQ(Jq(dir, json.output,
               ".differences[] | [.what, .offset, .entry, .name] | map(tostring) | join(\"\\t\")"),
            GetParam().differences);
  EXPECT_EQ(Jq(dir, json.output, ".same"), GetParam().status == 0 ? "true\n" : "false\n");
}

INSTANTIATE_TEST_SUITE_P(, InspectorDiff, testing::ValuesIn(kDiffCases),
                         [](const auto& info) { return info.param.name; });

// Rows that would read alike: each shows the bytes in which the two sides differ.
struct DiffRowCase {
  std::string name;
  std::function<void(Bytes&)> change;
  std::string row;
};

const DiffRowCase kDiffRowCases[] = {
    // 0xFF is code page 437's no-break space: escaped, it cannot pass for a blank.
    {"NoBreakSpaceInAText", [](Bytes& b) { Put(b, 8, Text(11, "Ellen\xFFMarsh")); },
     "       8  0x0008     Text8                  [11] \"Ellen Marsh\"  [11] \"Ellen\\xFFMarsh\""},
    {"InAStretchNoRuleWrites", [](Bytes& b) { b[1100] = 9; },
     "    1090  0x0442     (no field: 200 bytes)  at 1100: 00                 at 1100: 09"},
    {"AfterATextsCharacters", [](Bytes& b) { b[8 + 70] = 0xFF; },
     "      78  0x004E     (no field: 1 byte)     00                          ff"},
};

class InspectorDiffRow : public testing::TestWithParam<DiffRowCase> {};

TEST_P(InspectorDiffRow, ShowsWhatDiffers) {
  ScratchDir dir;
  Bytes a(fixture::kLegacyConfigSize, 0);
  Put(a, 8, Text(11, "Ellen Marsh"));
  Bytes b = a;
  GetParam().change(b);
  dir.Write("a.bbs", a);
  dir.Write("b.bbs", b);
  RunResult run = RunInspector(dir.path(), {"--diff", "a.bbs", "b.bbs"}, InLocale("LANG=C.UTF-8"));
  EXPECT_EQ(run.exit_status, 1);
  ASSERT_EQ(LinesOf(run.output).size(), 3u) << run.output;
  // The row, without the blanks that the other cases' columns would add.
  auto squeeze = [](std::string text) {
    std::string out;
    for (char c : text)
      if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
  };
  EXPECT_EQ(squeeze(LinesOf(run.output)[2]), squeeze(GetParam().row)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(, InspectorDiffRow, testing::ValuesIn(kDiffRowCases),
                         [](const auto& info) { return info.param.name; });

// An input file read as the run reads it can match another byte for byte in all
// that is read and still be longer: the sizes differ, and so do the files.
TEST(InspectorDiffSizes, FilesOfDifferentSizesDiffer) {
  ScratchDir dir;
  fs::create_directory(dir / "old");
  dir.Write("EventCFG.Dat", Bytes(fixture::kEventCount * kEvent, 0));
  dir.Write("old/EventCFG.Dat", Bytes(fixture::kEventCount * kEvent + 3, 0));
  RunResult text = RunInspector(dir.path(), {"--diff", "EventCFG.Dat", "old/EventCFG.Dat"});
  EXPECT_EQ(text.exit_status, 1);
  EXPECT_EQ(LinesOf(text.output).at(0),
            "EventCFG.Dat and old/EventCFG.Dat: events (EventCFG.Dat), no field differs; the "
            "sizes differ");
  EXPECT_EQ(LinesOf(text.output).back(), "     570  0x023A     (size)  570 bytes  573 bytes");
  RunResult json =
      RunInspector(dir.path(), {"--json", "--diff", "EventCFG.Dat", "old/EventCFG.Dat"});
  EXPECT_EQ(json.exit_status, 1);
  EXPECT_EQ(Jq(dir, json.output,
               "[.same, (.differences[] | .what, .offset, .a, .b)] | map(tostring) | join(\" \")"),
            "false size 570 570 573\n");
}

TEST(InspectorDiffText, EachDifferenceIsOneRowWithBothValues) {
  ScratchDir dir;
  Bytes a(fixture::kLegacyConfigSize, 0);
  Bytes b = a;
  Put(b, 1911 + 2 * 39, Text(5, "Chess"));
  dir.Write("a.bbs", a);
  dir.Write("b.bbs", b);
  RunResult run = RunInspector(dir.path(), {"--diff", "a.bbs", "b.bbs"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output,
            "a.bbs and b.bbs: legacy configuration record (Config.Bbs), 1 field differs\n"
            "  OFFSET  HEX     #  FIELD  A       B\n"
            "    1989  0x07C5  3  Name   [0] \"\"  [5] \"Chess\"\n");
}

struct DiffTrouble {
  std::string name;
  std::string a;
  std::string b;
  std::string errors;
};

const DiffTrouble kDiffTroubles[] = {
    {"DifferentKinds", "Config.BBs", "EventCFG.Dat",
     "revertor-inspect: Config.BBs is Config.Bbs (legacy configuration record) but EventCFG.Dat "
     "is EventCFG.Dat (events): files of different kinds are not compared\n"},
    {"SecondMissing", "EventCFG.Dat", "old/EventCFG.Dat",
     "revertor-inspect: old/EventCFG.Dat: No such file or directory\n"},
};

class InspectorDiffTrouble : public testing::TestWithParam<DiffTrouble> {};

TEST_P(InspectorDiffTrouble, EndsWithTwoAndSaysWhich) {
  ScratchDir dir;
  dir.Write("Config.BBs", Bytes(fixture::kLegacyConfigSize, 0));
  dir.Write("EventCFG.Dat", Bytes(570, 0));
  RunResult run = RunInspector(dir.path(), {"--diff", GetParam().a, GetParam().b});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors, GetParam().errors);
  EXPECT_EQ(run.output, "");
}

INSTANTIATE_TEST_SUITE_P(, InspectorDiffTrouble, testing::ValuesIn(kDiffTroubles),
                         [](const auto& info) { return info.param.name; });

// Each of the five kinds of the sample board as JSON: one document, of the kind,
// whose fields say what the text listing says.
struct JsonCase {
  std::string name;
  std::string file;  // in the sample board
  std::string filter;
  std::string expected;
};

const JsonCase kJsonCases[] = {
    {"Config", "expected/Config.BBs",
     ".files[0].sections[0].fields[] | select(.name == \"ConnectText986\") | .value | "
     "[.length, .text, .hex] | map(tostring) | join(\" \")",
     "12 CONNECT 4800 434f4e4e4543542034383030\n"},
    {"TarvaCFG", "TarvaCFG.Dat",
     ".files[0].sections[0].fields[] | select(.name == \"Time1299\") | [.offset, .to, "
     ".value.seconds, .value.reading] | map(tostring) | join(\" \")",
     "1299 TimeText562 82800 23:00:00\n"},
    {"MsgCFG", "MsgCFG.Dat",
     ".files[0] | [.kind, .size, (.sections[0].entries | length)] | join(\" \")",
     "MsgCFG.Dat 29600 200\n"},
    {"EventCFG", "EventCFG.Dat",
     ".files[0].sections[0].entries[0].fields[] | select(.name == \"EventDate\") | "
     ".value.reading",
     "null\n"},
    {"FileCFG", "FileCFG.Dat",
     ".files[0].sections[0].entries[0].fields[] | select(.name == \"ListedNumber\") | .value | "
     "type",
     "number\n"},
    // A stretch that no field covers has no name, and goes to no field: null, not "".
    {"ConfigStretchOfNoField", "expected/Config.BBs",
     ".files[0].sections[0].fields[] | select(.offset == 1090) | [.name, .to] | map(tostring) | "
     "join(\" \")",
     "null null\n"},
};

class InspectorJson : public testing::TestWithParam<JsonCase> {};

TEST_P(InspectorJson, IsOneDocumentOfTheFilesFields) {
  ScratchDir dir;
  RunResult run = RunInspector(kSample, {"--json", GetParam().file});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(Jq(dir, run.output, GetParam().filter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, InspectorJson, testing::ValuesIn(kJsonCases),
                         [](const auto& info) { return info.param.name; });

TEST(InspectorJsonReports, LossesAndDiffOfTheSampleBoardParse) {
  ScratchDir dir;
  RunResult losses = RunInspector(kSample, {"--json", "--losses"});
  EXPECT_EQ(losses.exit_status, 1) << losses.errors;
  EXPECT_EQ(Jq(dir, losses.output, ".files | map(.kind) | join(\" \")"),
            "TarvaCFG.Dat MsgCFG.Dat EventCFG.Dat FileCFG.Dat\n");
  RunResult diff = RunInspector(kSample, {"--json", "--diff", "TarvaCFG.Dat", "TarvaCFG.Dat"});
  EXPECT_EQ(diff.exit_status, 0) << diff.errors;
  EXPECT_EQ(Jq(dir, diff.output, "[.same, (.differences | length)] | map(tostring) | join(\" \")"),
            "true 0\n");
}

// Random bytes in every kind of file, of full size and of a random length, give
// documents that parse: every text is valid UTF-8 and escaped whatever its bytes.
TEST(InspectorJsonReports, RandomFilesGiveDocumentsThatParse) {
  std::mt19937 random(20261222);
  auto bytes_of = [&](std::size_t size) {
    Bytes bytes(size);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
  };
  for (int trial = 0; trial < 3; ++trial) {
    SCOPED_TRACE(trial);
    ScratchDir dir;
    BoardBytes board;
    board.general = bytes_of(trial == 0 ? board.general.size() : random() % 3000);
    board.message_areas = bytes_of(trial == 0 ? board.message_areas.size() : random() % 40000);
    board.events = bytes_of(trial == 0 ? board.events.size() : random() % 1000);
    board.file_areas = bytes_of(trial == 0 ? board.file_areas.size() : random() % 60000);
    board.WriteInto(dir.path());
    dir.Write("Config.BBs", bytes_of(fixture::kLegacyConfigSize));
    // A copy under a name that is not UTF-8, told by its size.
    dir.Write("old\xFF.bbs", bytes_of(fixture::kLegacyConfigSize));

    RunResult listing =
        RunInspector(dir.path(), {"--json", "TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat",
                                  "FileCFG.Dat", "Config.BBs", "old\xFF.bbs"});
    EXPECT_EQ(listing.exit_status, 0) << listing.errors;
    EXPECT_EQ(Jq(dir, listing.output, ".files | map(.kind) | join(\" \")"),
              "TarvaCFG.Dat MsgCFG.Dat EventCFG.Dat FileCFG.Dat Config.Bbs Config.Bbs\n");
    EXPECT_EQ(Jq(dir, listing.output, ".files[5].file"), "old\xEF\xBF\xBD.bbs\n");
    // jq itself would take the stray byte; the document must not hold it.
    EXPECT_EQ(listing.output.find('\xFF'), std::string::npos);
    RunResult losses = RunInspector(dir.path(), {"--json", "--losses"});
    EXPECT_EQ(losses.exit_status, 1) << losses.errors;
    EXPECT_EQ(Jq(dir, losses.output, ".losses | length > 0"), "true\n");
    RunResult diff = RunInspector(dir.path(), {"--json", "--diff", "Config.BBs", "Config.BBs"});
    EXPECT_EQ(Jq(dir, diff.output, ".same"), "true\n");
  }
}

// A message area whose name is code page 437: "Café ÄÖ ░▒█" and a bell.
const Bytes kCodePageName = {12, 'C', 'a', 'f', 0x82, ' ', 0x8E, 0x99, ' ', 0xB0, 0xB1, 0xDB, 0x07};

struct LocaleCase {
  std::string name;
  std::string lang;
  std::string shown;
};

const LocaleCase kLocaleCases[] = {
    {"Utf8", "LANG=C.UTF-8",
     "[12] \"Caf\xC3\xA9 \xC3\x84\xC3\x96 \xE2\x96\x91\xE2\x96\x92\xE2\x96\x88\\x07\""},
    {"Ascii", "LANG=C", "[12] \"Caf\\x82 \\x8E\\x99 \\xB0\\xB1\\xDB\\x07\""},
};

class InspectorCodePage437 : public testing::TestWithParam<LocaleCase> {};

TEST_P(InspectorCodePage437, TextIsShownAsTheLocaleAllows) {
  ScratchDir dir;
  BoardBytes board;
  Put(board.message_areas, 0, kCodePageName);
  board.WriteInto(dir.path());

  RunResult run = RunInspector(dir.path(), {"MsgCFG.Dat"}, InLocale(GetParam().lang));
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_NE(run.output.find("       1       0  " + GetParam().shown + "  0 0 0 0"),
            std::string::npos)
      << run.output;

  // JSON decodes the characters in every locale, and gives their bytes.
  RunResult json = RunInspector(dir.path(), {"--json", "MsgCFG.Dat"}, InLocale(GetParam().lang));
  EXPECT_EQ(Jq(dir, json.output,
               ".files[0].sections[0].entries[0].fields[0].value | [.length, .text, .hex, .read] "
               "| map(tostring) | join(\" \")"),
            "12 Caf\xC3\xA9 \xC3\x84\xC3\x96 \xE2\x96\x91\xE2\x96\x92\xE2\x96\x88\x07 "
            "43616682208e9920b0b1db07 null\n");
}

INSTANTIATE_TEST_SUITE_P(, InspectorCodePage437, testing::ValuesIn(kLocaleCases),
                         [](const auto& info) { return info.param.name; });

// An input file told by its name is listed at any length as the run reads it: the
// listing is that of the file cut or padded with zeros to its kind's size, with a
// note under the heading.
struct LengthCase {
  std::string name;
  std::string file;
  std::size_t full_size;
  std::size_t size;
  std::string note;
};

const LengthCase kLengthCases[] = {
    {"ShortGeneralSettings", "TarvaCFG.Dat", 2084, 1000,
     "note: 1084 bytes fewer than the 2084 of a whole TarvaCFG.Dat; the run reads them as zeros"},
    {"GeneralSettingsOfConfigSize", "TarvaCFG.Dat", 2084, 9711,
     "note: 7627 bytes more than the 2084 of a whole TarvaCFG.Dat; the run does not read them"},
    {"EventsOneByteLongInCapitals", "EVENTCFG.DAT", 570, 571,
     "note: 1 byte more than the 570 of a whole EventCFG.Dat; the run does not read it"},
    {"EmptyFileAreas", "FileCFG.Dat", 46800, 0,
     "note: 46800 bytes fewer than the 46800 of a whole FileCFG.Dat; the run reads them as zeros"},
};

class InspectorInputLength : public testing::TestWithParam<LengthCase> {};

TEST_P(InspectorInputLength, IsListedAsTheRunReadsIt) {
  const LengthCase& c = GetParam();
  std::mt19937 random(static_cast<unsigned>(c.size));
  Bytes bytes(c.size);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random() % 32);
  Bytes as_read = bytes;
  as_read.resize(c.full_size, 0);
  ScratchDir dir;
  fs::create_directory(dir / "whole");
  dir.Write(c.file, bytes);
  dir.Write("whole/" + c.file, as_read);

  RunResult run = RunInspector(dir.path(), {c.file});
  RunResult whole = RunInspector(dir / "whole", {c.file});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  std::string listing = run.output.substr(run.output.find("\n\n"));
  EXPECT_EQ(LinesOf(run.output).at(1), c.note);
  EXPECT_NE(LinesOf(run.output).at(0).find(", " + std::to_string(c.size) + " bytes"),
            std::string::npos);
  EXPECT_EQ(listing, whole.output.substr(whole.output.find("\n\n")));
}

INSTANTIATE_TEST_SUITE_P(, InspectorInputLength, testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return info.param.name; });

// The manual page's jq example, taken from the page itself, on a copy of the sample
// board whose files are named in capitals: it selects by kind, so it prints the
// message area names that are cut whatever the files are called.
TEST(InspectorJsonReports, ManualPageJqExampleWorksOnUpperCaseNames) {
  std::ifstream page(fs::path(REVERTOR_SOURCE_DIR).parent_path() / "man" / "revertor-inspect.1");
  std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  std::size_t start = text.find("jq \\-r '");
  ASSERT_NE(start, std::string::npos);
  start += std::string("jq \\-r '").size();
  std::string filter = text.substr(start, text.find('\'', start) - start);
  for (std::size_t at; (at = filter.find("\\-")) != std::string::npos;) filter.replace(at, 2, "-");

  ScratchDir dir;
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"}) {
    std::string upper = input;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    fs::copy_file(kSample / input, dir / upper);
  }
  RunResult run = RunInspector(dir.path(), {"--json", "--losses"});
  EXPECT_EQ(run.exit_status, 1) << run.errors;
  EXPECT_EQ(Jq(dir, run.output, filter),
            "General Discussion\nSysop Announcements\nProgramming and Compilers\n"
            "For Sale and Wanted\nLocal Events and Weather\n")
      << filter;
}

// On an 80-column terminal no line of a report or a listing is wider than the
// terminal; the loss's values stand on lines of their own, and what no line can
// hold is cut with a marker. Off the terminal the same rows are whole.
struct TerminalCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string line;  // one line the terminal shows, as it shows it
};

const TerminalCase kTerminalCases[] = {
    {"Losses",
     {"--losses", kSample.string()},
     "      input  [55] \"Harbour Lights BBS - the friendly fishing village board\""},
    // Against a general record of zeros (written in the scratch directory).
    {"Diff",
     {"--diff", (kSample / "TarvaCFG.Dat").string(), "TarvaCFG.Dat"},
     "        b  [0] \"\""},
    {"Listing", {(kSample / "MsgCFG.Dat").string()}, ""},
};

class InspectorOnATerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(InspectorOnATerminal, KeepsEveryLineWithinItsWidth) {
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", Bytes(fixture::kGeneralRecordSize, 0));
  PtyOptions options;
  options.command = {REVERTOR_INSPECT};
  options.command.insert(options.command.end(), GetParam().arguments.begin(),
                         GetParam().arguments.end());
  options.environment = {"LC_ALL=C.UTF-8"};
  PtyRun run = RunOnTerminal(dir.path(), options);
  ASSERT_FALSE(run.timed_out);
  std::string shown = run.raw;
  for (std::size_t at; (at = shown.find('\r')) != std::string::npos;) shown.erase(at, 1);
  std::vector<std::string> lines = LinesOf(shown);
  ASSERT_GT(lines.size(), 3u) << shown;
  for (const std::string& line : lines) {
    std::size_t columns = 0;
    for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(columns, 80u) << line;
  }
  if (!GetParam().line.empty()) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end()) << shown;
  }

  RunResult piped = RunInspector(dir.path(), GetParam().arguments, InLocale("LANG=C.UTF-8"));
  std::size_t widest = 0;
  for (const std::string& line : LinesOf(piped.output)) widest = std::max(widest, line.size());
  EXPECT_GT(widest, 80u);
}

INSTANTIATE_TEST_SUITE_P(, InspectorOnATerminal, testing::ValuesIn(kTerminalCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
