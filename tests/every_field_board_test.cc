// SPDX-License-Identifier: MIT
// The whole run on the fixture board that sets every converted field (not the
// bundled sample board in examples/): every byte of Config.Bbs and every line of
// Varnolek.Ctl, checked against values worked out by hand from the board's fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/legacy_expectation.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

using fixture::NamedRecord;

// Config.Bbs as the board's fields give it.
NamedRecord EveryFieldConfig() {
  NamedRecord config(fixture::kLegacyConfigSize);
  // These are literals, not values computed from the fixture board, so an error in the conversion
  // cannot cancel itself out. A field changed in EveryFieldBoard needs its expected value changed
  // here by hand.
  config.Set("Word0", 101)
      .Set("Word2", 2400)
      .Set("Word4", 9600)
      .Set("Word6", 19200)
      .Set("Text8", "Tarva Springs Online")
      .Set("Text79", "Mira Kovac")
      .Set("Text150", "C:\\TARVA\\")
      .Set("Text191", "C:\\TARVA\\MSGS\\")
      .Set("Text232", "C:\\TARVA\\FILES\\")
      .Set("Text273", "C:\\TARVA\\TEXT\\")
      .Set("Text314", "C:\\TARVA\\DOORS\\")
      .Set("Text355", "C:\\TARVA\\MENUS\\")
      .Set("Text422", "C:\\TARVA\\LOGS\\")
      .Set("Text489", "C:\\TARVA\\UPLOAD\\")
      .Set("Word556", 60)
      .Set("Word558", 45)
      .Set("Word560", 30)
      .Set("TimeText562", "08:30")
      .Set("TimeText568", "22:00")
      .Set("TimeText574", "02:15")
      .Set("TimeText580", "  :  ")
      .Set("TimeText586", "12:34")
      .Set("TimeText592", "23:59")
      .Set("Word598", 10)
      .Set("Word600", 20)
      .Set("Word602", 30)
      .Set("Words604", {21, 22, 23, 24, 25})
      .Set("Words614", {31, 32, 33, 34, 35})
      .Set("Word624", 500)
      .Set("Word626", 1000)
      .Set("Word628", 25)
      .Set("Bytes630", {1, 2, 3, 4})
      .Set("Text634", "Welcome to Tarva Springs, the lakeside board")
      .Set("Text705", "ATS0=1 S7=45|")
      .Set("Text766", "Tarva Springs, Lake County")
      .Set("Byte802", 5)
      .Set("Byte803", 9)
      .Set("Flag804", 1)
      .Set("Bytes805", {11, 12, 13, 14, 15, 16, 17, 18, 19})
      .Set("Byte814", 33)
      .Set("Word815", 1001)
      .Set("Word817", 1002)
      .Set("Word819", 1003)
      .Set("Word821", 1004)
      .Set("Word823", 1005)
      .Set("Long825", 123456789)
      .Set("Bytes829", {21, 22, 23, 24, 25, 26, 27})
      .Set("Text836", "ATA")
      .Set("Word840", 4242)
      .Set("Text842", "ATZ|")
      .Set("Text913", "ATH0|")
      .Set("Word984", 2)
      .Set("ConnectText986", "CONNECT 4800")
      .Set("Text1027", "C:\\TARVA\\NODES\\")
      .Set("Words1068", {11, 12, 13, 14, 15})
      .Set("Words1080", {41, 42, 43, 44, 45})
      .Set("Byte1290", 0)
      .Set("Text1291", "555-0142")
      .Set("Word1332", 0)
      .Set("Word1334", 0)
      .Set("Byte1336", 3)
      .Set("Byte1337", 4)
      .Set("Word1338", 7)
      .Set("Byte1340", 0);

  // The four entries differ in each time, date and byte triple, so a swap between entries or
  // fields shows. Entry 3 has neither time nor date, and the blanks around its separators are
  // stored characters, not zero bytes. Status 0 does not tell which status the board holds, since
  // a source status of 2 is written as 0 too.
  fixture::PutEventEntry(config, 1, {1, "03:00", {1, 2, 3}, "07/10/94"});
  fixture::PutEventEntry(config, 2, {0, "12:34", {4, 5, 6}, "01/01/00"});
  fixture::PutEventEntry(config, 3, {0, "  :  ", {0, 0, 0}, "  /  /  "});
  fixture::PutEventEntry(config, 4, {3, "23:59", {7, 8, 9}, "12/31/99"});
  // Entries are numbered from 1, so the last is kEventCount itself. The unused ones must be put as
  // well: once an event file is read, an empty entry is midnight on day 0 as text, not zero bytes.
  for (std::size_t number = 5; number <= fixture::kEventCount; ++number)
    fixture::PutEventEntry(config, number, {});

  fixture::PutMessageAreaEntry(
      config, 1,
      {"General Chat",
       {1, 0, 10, 20},
       {{{100, {1, 2, 3, 4}}, {200, {5, 6, 7, 8}}, {400, {10, 11, 12, 13}}}}});
  // The name is 16 characters long with its trailing space, which is part of the expected value.
  // 65535 is the largest value a 16-bit word holds, so a signed or narrower step on the way would
  // show here.
  fixture::PutMessageAreaEntry(
      config, 2,
      {"Programming and ",
       {2, 1, 20, 30},
       {{{101, {14, 15, 16, 17}}, {201, {18, 19, 20, 21}}, {65535, {255, 254, 253, 252}}}}});
  fixture::PutMessageAreaEntry(config, 3, {"Sysop", {3, 255, 0, 0}, {}});
  return config;
}

// The path column is 16 wide (the unlisted "Up" area's D:\VERYLONGPATH\ and the
// sysop path before its last backslash goes), the number column 5 (65535), so
// every number ends at column 24.
const std::vector<std::string> kEveryFieldList = {
    "C:\\FILES" + std::string(11, ' ') + std::string(4, ' ') + "5   My_Files",
    "C:\\UP" + std::string(14, ' ') + std::string(3, ' ') + "10   New_Uploads",
    "E:\\" + std::string(16, ' ') + std::string(2, ' ') + "300   CD_Rom_Disc_1",
    "C:\\TARVA\\SYSOP\\" + std::string(4, ' ') + "65535   Sysop_Only",
};

// Each line gets its CR LF, the last one included; no lines give an empty text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Runs the real binary once in a scratch directory and checks the outcome from the outside in:
// exit status, transcript, the bytes of both products, and last the directory's contents. The
// ASSERT checks guard what follows them, while the EXPECT checks let one run report several
// differences.
TEST(EveryFieldBoard, RunWritesEveryFieldOfConfigBbsAndEveryLineOfTheList) {
  ScratchDir dir;
  fixture::WriteBoard(dir.path(), fixture::EveryFieldBoard());

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  std::vector<std::string> transcript = LinesOf(run.output);
  // Must come before the indexing below, as transcript[0] and begin() + 2 need at least two lines.
  ASSERT_EQ(transcript.size(), 8u) << run.output;
  EXPECT_EQ(transcript[0], "Revertor; Zuvovazu Backwards Conversion program, Version 0.1 beta");
  // Skips the banner and the line after it, whose text is not checked, only counted in the 8. The
  // order matters: the four inputs are read before either product is written, and the list is
  // written before the config. The messages are compared exactly, spelling included.
  EXPECT_EQ(std::vector<std::string>(transcript.begin() + 2, transcript.end()),
            (std::vector<std::string>{"Reading : TarvaCFG.Dat", "Reading : MsgCFG.Dat",
                                      "Reading : EventCFG.Dat", "Reading : FileCFG.Dat",
                                      "Writting : Varnolek.Ctl", "Writting : Config.Bbs"}));

  std::vector<std::uint8_t> config = dir.Read(fixture::kLegacyConfigFile);
  // Differences gives an empty text when the record matches, so a failure prints what differs.
  EXPECT_EQ(fixture::Differences(EveryFieldConfig(), config), "");

  std::vector<std::uint8_t> list = dir.Read(fixture::kControlFile);
  std::vector<std::string> lines = LinesOf(std::string(list.begin(), list.end()));
  // Without equal sizes the loop below could index past the end of kEveryFieldList.
  ASSERT_EQ(lines.size(), kEveryFieldList.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], kEveryFieldList[i]) << "line " << i + 1;
  // The loop above compares lines without their ends, so it would pass with a bare LF or with no
  // end on the last line. Comparing the whole text catches both.
  EXPECT_EQ(std::string(list.begin(), list.end()), Joined(kEveryFieldList)) << "line ends";

  // Only the two products, under their own names, and no temporary file beside them.
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{"Config.BBs", "EventCFG.Dat", "FileCFG.Dat", "MsgCFG.Dat",
                                      "TarvaCFG.Dat", "Varnolek.Ctl"}));
}

}  // namespace
