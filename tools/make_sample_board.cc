// SPDX-License-Identifier: MIT
// revertor-make-sample DIRECTORY: writes the four input files of the sample board
// (examples/sample-board) into DIRECTORY, with the fixture writer the tests use.
//
// The board is a small one as a sysop might run it: eight message areas, most of
// them with names longer than the 16 characters the legacy entry keeps; events with
// and without a start time and a date, one of them of status 2; file areas on DOS
// paths with and without a trailing backslash, one on the root of a drive and one
// whose name is too short to be listed. The general record's fields have no names
// of their own, so they are set by kind and offset.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "harness/board_fixture.h"

namespace {

// Day numbers count from 1 January 1600.
constexpr int kAugust15th1994 = 144132;
constexpr int kDecember24th1994 = 144263;
constexpr int kJanuary1st1995 = 144271;

// Times of day in seconds after midnight.
constexpr int At(int hours, int minutes) { return 3600 * hours + 60 * minutes; }

fixture::Board HarbourLights() {
  fixture::Board board;
  board.general.Set("Word3", 1)
      .Set("Word5", 2400)
      .Set("Word9", 14400)
      .Set("Word11", 38400)
      .Set("Text13", "Harbour Lights BBS - the friendly fishing village board")
      .Set("Text84", "Ellen Marsh")
      .Set("Text155", "C:\\HARBOUR\\")
      .Set("Text196", "C:\\HARBOUR\\MSGBASE\\")
      .Set("Text237", "C:\\HARBOUR\\FILES\\")
      .Set("Text278", "C:\\HARBOUR\\TEXT\\")
      .Set("Text319", "C:\\HARBOUR\\DOORS\\")
      .Set("Text360", "C:\\HARBOUR\\NODE1\\")
      .Set("Text483", "Welcome aboard! Please read the bulletins before you post.")
      .Set("Text554", "C:\\HARBOUR\\MENUS\\")
      .Set("Text621", "C:\\HARBOUR\\LOGS\\")
      .Set("Text688", "C:\\FILES\\UPLOADS\\")
      .Set("Text1023", "ATZ^M")
      .Set("Text1094", "~~~+++~~~ATH0^M")
      .Set("Text1236", "AT&F&C1&D2S0=0^M")
      .Set("Text1295", "ATA")
      .Set("Time1299", At(23, 0))
      .Set("Time1303", At(6, 0))
      .Set("Time1307", -1)
      .Set("Time1311", 0)
      .Set("Long1315", 1048576)
      .Set("Time1319", At(12, 0))
      .Set("Time1323", At(18, 30))
      .Set("Word1327", 60)
      .Set("Word1329", 90)
      .Set("Word1331", 5)
      .Set("WordTable1333", {10, 20, 30, 50, 80, 100, 0, 0, 0, 0, 0})
      .Set("WordTable1355", {30, 45, 60, 90, 120, 240, 0, 0, 0, 0, 0})
      .Set("WordTable1377", {5, 10, 20, 40, 80, 160, 0, 0, 0, 0, 0})
      .Set("WordTable1399", {0, 100, 200, 500, 1000, 5000, 0, 0, 0, 0, 0})
      .Set("Word1421", 3)
      .Set("Word1423", 255)
      .Set("Bytes1425", {1, 1, 0, 1})
      .Set("Word1435", 20)
      .Set("Word1437", 2)
      .Set("Text1443", "Harbour Lights, Port Ellen")
      .Set("Text1479", "555-0199")
      .Set("Byte1527", 1)
      .Set("Byte1528", 0)
      .Set("Bytes1529", {1, 0, 1, 1, 0, 0, 1, 0, 1})
      .Set("Bytes1540", {7, 6, 5, 4, 3, 2, 1})
      .Set("Byte1547", 15)
      .Set("Word1549", 1200)
      .Set("Word1551", 2400)
      .Set("Word1553", 9600)
      .Set("Word1555", 14400)
      .Set("Word1557", 28800)
      .Set("Byte1559", 1)
      .Set("Byte1560", 8)
      .Set("Word1563", 300)
      .Set("Byte1565", 1);

  board.message_areas = {
      {"General Discussion", {1, 0, 10, 10}, {{{10, {1, 0, 0, 0}}, {10, {1, 0, 0, 0}}}}},
      {"Sysop Announcements", {1, 1, 10, 100}, {{{100, {1, 0, 0, 0}}, {10, {1, 0, 0, 0}}}}},
      {"Programming and Compilers", {1, 0, 20, 20}, {{{20, {2, 0, 0, 0}}, {20, {2, 0, 0, 0}}}}},
      {"Ham Radio", {1, 0, 10, 10}, {{{10, {1, 0, 0, 0}}, {10, {1, 0, 0, 0}}}}},
      {"For Sale and Wanted",
       {1, 0, 10, 10},
       {{{10, {1, 0, 0, 0}}, {10, {1, 0, 0, 0}}, {0, {0, 0, 0, 0}}, {30, {0, 0, 1, 0}}}}},
      {"Local Events and Weather", {1, 0, 10, 10}, {{{10, {1, 0, 0, 0}}, {10, {1, 0, 0, 0}}}}},
      {"Games", {2, 0, 10, 10}, {{{10, {1, 0, 0, 0}}, {10, {1, 0, 0, 0}}}}},
      {"Network Mail",
       {3, 2, 50, 50},
       {{{50, {4, 0, 0, 0}}, {50, {4, 0, 0, 0}}, {25, {2, 0, 0, 0}}, {100, {0, 0, 0, 8}}}}},
  };

  board.events = {
      {1, At(2, 30), {1, 0, 0}, -1},                // a start time, no date
      {1, At(4, 15), {2, 1, 0}, kAugust15th1994},   // a start time and a date
      {2, -1, {0, 0, 0}, -1},                       // status 2, neither time nor date
      {1, -1, {4, 0, 0}, kDecember24th1994},        // a date without a start time
      {0, At(23, 45), {3, 0, 1}, kJanuary1st1995},  // status 0, a time and a date
  };

  board.file_areas = {
      {"Uploads", "C:\\FILES\\UPLOADS\\", 10},
      {"Sysop Utilities", "C:\\FILES\\SYSOP\\", 100},
      {"Source Code Library", "C:\\FILES\\SOURCE\\", 20},
      {"CD-ROM Shareware Disc", "D:\\", 20},
      {"New Files This Week", "C:\\FILES\\NEW", 10},
      {"QB", "C:\\FILES\\QBASIC\\", 20},
      {"Text Files and Stories", "C:\\FILES\\TEXT\\", 10},
      {"Modem Drivers", "E:\\ARCHIVE\\MODEMS\\", 1500},
  };
  return board;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: revertor-make-sample DIRECTORY\n", stderr);
    return 64;
  }
  try {
    fixture::WriteBoard(std::filesystem::path(argv[1]), HarbourLights());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "revertor-make-sample: %s\n", e.what());
    return 1;
  }
  return 0;
}
