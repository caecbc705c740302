// SPDX-License-Identifier: MIT
// Varnolek.Ctl from FileCFG.Dat, through the real binary: the columns, which areas
// are listed, and the records the list reads. What a failed write of the list leaves
// behind is tested with the other file faults (run_failures_test.cc).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

using fixture::FileArea;

// Runs the real binary on a FileCFG.Dat built for each case and compares the Varnolek.Ctl it
// leaves, first line by line and then as one string with its line ends. In the expected lines the
// path is padded to the longest path plus three spaces, the number is right-aligned to the widest
// number, and three more spaces lead to the name, whose spaces become underscores. Both widths are
// taken over the records read, listed or not. The cases carry a function that builds the file and
// the finished lines, and the helpers here spell out the padding.
std::string Spaces(std::size_t count) { return std::string(count, ' '); }

struct ListCase {
  const char* name;
  // Called when the test runs, so the bytes are not built along with the table.
  std::function<std::vector<std::uint8_t>()> file;  // FileCFG.Dat
  std::vector<std::string> lines;                   // Varnolek.Ctl, without line ends
};

std::function<std::vector<std::uint8_t>()> Areas(std::vector<FileArea> areas) {
  // The areas are captured by value, because the list passed in the table is gone by the time the
  // function is called.
  return [areas] { return fixture::FileOf(areas); };
}

// A record is 234 bytes: the name's length byte at 0 with its characters at 1 to 66, then the
// path's length byte at 67 with its characters at 68 to 133. The area numbers given to FileOf are
// left as they are, and record 3 stays ordinary to show that the list goes on normally after the
// odd ones.
std::vector<std::uint8_t> LongLengthBytes() {
  std::vector<std::uint8_t> file =
      fixture::FileOf(std::vector<FileArea>{{"", "", 1}, {"", "", 2}, {"Short", "C:\\S", 3}}, 3);
  // Record 1: both length bytes above 66; the bytes past each field are not text.
  std::uint8_t* r = file.data();
  r[0] = 200;
  // Starts at 'a' for i = 1 and repeats after 26, so the field holds what Alphabet(66, 'a') gives
  // in the expected line.
  for (std::size_t i = 1; i <= 66; ++i) r[i] = static_cast<std::uint8_t>('a' + (i - 1) % 26);
  r[67] = 255;
  for (std::size_t i = 68; i <= 133; ++i) r[i] = static_cast<std::uint8_t>('A' + (i - 68) % 26);
  // These bytes directly follow the path's 66 characters. Trusting the length byte of 255 would
  // pull them into the path and make the line longer than expected.
  for (std::size_t i = 134; i < 204; ++i) r[i] = 'J';
  // Record 2: a path length byte of 67 whose 66th character is a backslash.
  r += 234;
  r[0] = 3;
  r[1] = r[2] = r[3] = 'x';
  // The length must be cut to 66 before the last character is looked at. Then the backslash at 133
  // is last and is dropped, leaving 65 letters; with 67 the last character would be the 'J' at 134
  // and the backslash would stay. The column is still measured at 66, hence four spaces after the
  // path instead of three.
  r[67] = 67;
  for (std::size_t i = 68; i <= 132; ++i) r[i] = 'P';
  r[133] = '\\';
  r[134] = 'J';
  return file;
}

std::string Alphabet(std::size_t count, char first) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>(first + i % 26);
  return text;
}

// The path is 4 characters and the widest number 3, so area 7 gives the path, 3 + 2 spaces, "7"
// and "   Area_7". The subtraction is unsigned and must not pass below zero, which holds because
// numbers up to 200 have at most three digits.
std::vector<std::string> TwoHundredAreaLines() {
  std::vector<std::string> lines;
  for (int n = 1; n <= 200; ++n) {
    std::string number = std::to_string(n);
    lines.push_back("C:\\A" + Spaces(3) + Spaces(3 - number.size()) + number + "   Area_" + number);
  }
  return lines;
}

// A name is listed from three characters on, and spaces count. One trailing backslash is dropped,
// and just from paths longer than three characters: "C:\" and "A\" keep theirs, "C:A\" loses it,
// and a double one loses half. With only empty paths the path column is still one wide, which puts
// four spaces before the number.
const ListCase kListCases[] = {
    // The longest path 16 (record 2) and the widest number 4 (1234): both numbers end at
    // column 23.
    {"WorkedExample",
     Areas({{"My Files", "C:\\FILES\\", 5},
            {"Up", "D:\\VERYLONGPATH\\", 1234},
            {"New Uploads", "C:\\UP", 10}}),
     {"C:\\FILES" + Spaces(11) + Spaces(3) + "5   My_Files",
      "C:\\UP" + Spaces(14) + Spaces(2) + "10   New_Uploads"}},
    {"NamesOfThreeOrMoreListed",
     Areas({{"", "C:\\X", 1},
            {"A", "C:\\X", 1},
            {"AB", "C:\\X", 1},
            {"ABC", "C:\\X", 1},
            {"   ", "C:\\X", 1},
            {"A B C D", "C:\\X", 1}}),
     {"C:\\X   1   ABC", "C:\\X   1   ___", "C:\\X   1   A_B_C_D"}},
    // The longest path is 9, measured on C:\FILES\ before its backslash goes.
    {"TrailingBackslashes",
     Areas({{"Root", "C:\\", 1},
            {"Files", "C:\\FILES\\", 1},
            {"Two", "C:\\TWO\\\\", 1},
            {"Plain", "C:\\PLAIN", 1},
            {"Tiny", "A\\", 1},
            {"Four", "C:A\\", 1}}),
     {"C:\\" + Spaces(9) + "1   Root", "C:\\FILES" + Spaces(4) + "1   Files",
      "C:\\TWO\\" + Spaces(5) + "1   Two", "C:\\PLAIN" + Spaces(4) + "1   Plain",
      "A\\" + Spaces(10) + "1   Tiny", "C:A" + Spaces(9) + "1   Four"}},
    {"UnlistedRecordWidensTheColumn",
     Areas({{"Games", "C:\\G", 2},
            {"No", "C:\\A\\MUCH\\LONGER\\PATH\\THAN\\THE\\REST", 1},
            {"Docs", "C:\\DOCS", 3}}),
     {"C:\\G" + Spaces(34) + "2   Games", "C:\\DOCS" + Spaces(31) + "3   Docs"}},
    {"EmptyPaths",
     Areas({{"Nowhere", "", 7}, {"Elsewhere", "", 8}}),
     {Spaces(4) + "7   Nowhere", Spaces(4) + "8   Elsewhere"}},
    // An unlisted record's number widens the number column too.
    {"WidestNumber",
     Areas({{"Seven", "C:\\7", 7}, {"Big", "C:\\B", 12345}, {"Zero", "C:\\0", 0}, {"", "", 65535}}),
     {"C:\\7" + Spaces(3) + Spaces(4) + "7   Seven", "C:\\B" + Spaces(3) + "12345   Big",
      "C:\\0" + Spaces(3) + Spaces(4) + "0   Zero"}},
    {"LengthBytesAbove66",
     LongLengthBytes,
     {Alphabet(66, 'A') + Spaces(3) + "1   " + Alphabet(66, 'a'),
      std::string(65, 'P') + Spaces(4) + "2   xxx", "C:\\S" + Spaces(65) + "3   Short"}},
    {"EmptyFile", [] { return std::vector<std::uint8_t>{}; }, {}},
    {"NoNameOfThree", Areas({{"AB", "C:\\AB", 1}, {"C", "C:\\C", 2}}), {}},
    // The file ends before record 2's path: it reads as an empty path and number 0.
    {"RecordCutShort",
     [] {
       std::vector<std::uint8_t> file = fixture::FileOf(
           std::vector<FileArea>{{"Whole", "C:\\W", 12}, {"Cut Short", "C:\\CUT", 99}}, 0);
       // Keeps record 1 whole and, of record 2, the name's length byte and its 66 characters. The
       // path's length byte would be the next byte.
       file.resize(234 + 67);
       return file;
     },
     {"C:\\W   12   Whole", Spaces(7) + Spaces(1) + "0   Cut_Short"}},
    // Record 201 would widen both columns if it were read.
    {"TwoHundredAndOneRecords",
     [] {
       std::vector<FileArea> areas;
       for (int n = 1; n <= 200; ++n)
         areas.push_back({"Area " + std::to_string(n), "C:\\A", static_cast<std::uint16_t>(n)});
       // This path has 63 characters and the number 5 digits, so reading the record would shift
       // the columns of the other 200 lines as well as add one.
       areas.push_back({"Late Area", "C:\\" + std::string(60, 'L'), 65535});
       return fixture::FileOf(areas, 0);
     },
     TwoHundredAreaLines()},
};

class FileAreaList : public testing::TestWithParam<ListCase> {};

// Makes the test framework name a case by its title. It finds the function through the type's
// namespace, so the two must stay together.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

TEST_P(FileAreaList, RunWritesTheListedLines) {
  ScratchDir dir;
  fixture::WriteInputs(dir.path(), {.file_areas = GetParam().file()});

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  std::vector<std::uint8_t> bytes = dir.Read(fixture::kControlFile);
  std::string list(bytes.begin(), bytes.end());
  std::vector<std::string> lines = LinesOf(list);
  const std::vector<std::string>& expected = GetParam().lines;
  // Runs to the longer of the two lists, so a missing line and an extra one both get reported. The
  // two ASSERTs stop the test before an index past either end is used for the comparison.
  for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    ASSERT_LT(i, lines.size()) << "missing: " << expected[i];
    ASSERT_LT(i, expected.size()) << "extra: " << lines[i];
    EXPECT_EQ(lines[i], expected[i]);
  }
  std::string joined;
  // With no expected lines this stays empty, so those cases ask for a list of no bytes at all.
  for (const std::string& line : expected) joined += line + "\r\n";
  EXPECT_EQ(list, joined) << "every line ends in CR LF, nothing after the last";
}

INSTANTIATE_TEST_SUITE_P(Cases, FileAreaList, testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileAreaList, MissingFileLeavesAnOldListAsItWas) {
  ScratchDir dir;
  // No value means that FileCFG.Dat is not there at all, unlike the EmptyFile case, which writes
  // one of zero bytes.
  fixture::WriteInputs(dir.path(), {.file_areas = std::nullopt});
  // The old content lets the test tell a list left alone from one emptied or written anew.
  dir.Write(fixture::kControlFile, "old list\r\n");

  RunResult run = RunRevertor(dir.path());

  // A missing FileCFG.Dat does not fail the run: it is told in the transcript alone, and the exit
  // status stays 0.
  ASSERT_EQ(run.exit_status, 0) << run.output;
  std::vector<std::string> transcript = LinesOf(run.output);
  EXPECT_NE(std::find(transcript.begin(), transcript.end(), "Error : Missing FileCFG.Dat File"),
            transcript.end())
      << run.output;
  EXPECT_EQ(dir.Read(fixture::kControlFile),
            std::vector<std::uint8_t>({'o', 'l', 'd', ' ', 'l', 'i', 's', 't', '\r', '\n'}));
}

}  // namespace
