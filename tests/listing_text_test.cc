// SPDX-License-Identifier: MIT
// The text listing of a file's sections: the two general-settings layouts, made
// from the conversion's rule table, where the records hold more than a board
// normally writes, and the folding of runs of empty table entries.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "inspect/general_sections.h"

namespace {

// The line of `listing` that begins, after the indent, with `offset`.
std::string LineAt(const std::string& listing, std::size_t offset) {
  std::string key = " " + std::to_string(offset) + "  0x";
  std::size_t at = listing.find(key);
  if (at == std::string::npos) return "(no line for offset " + std::to_string(offset) + ")";
  std::size_t start = listing.rfind('\n', at) + 1;
  return listing.substr(start, listing.find('\n', at) - start);
}

TEST(GeneralBlockListing, ShowsOverlongTextsAndWhatLiesInTheUncoveredStretches) {
  std::vector<std::uint8_t> config(9711, 0);
  config[150] = 200;  // Text150, capacity 40
  for (std::size_t i = 0; i < 40; ++i) config[151 + i] = 'a';
  config[1100] = 7;  // in 1090 .. 1289, which no field covers

  std::string listing = ListingText("", {GeneralBlockSection(config)});

  EXPECT_EQ(LineAt(listing, 150), "     150  0x0096  Text150         [200] \"" +
                                      std::string(40, 'a') + "\" (over capacity 40)");
  EXPECT_EQ(LineAt(listing, 1078),
            "    1078  0x0436                  2 bytes that no field covers: all 0");
  EXPECT_EQ(LineAt(listing, 1090),
            "    1090  0x0442                  200 bytes that no field covers: 1 not 0");
}

// Text1236 has room for 58 characters, but the conversion stores up to 60 of them
// into Text705, reading on into Text1295: the listing shows those same characters.
TEST(GeneralRecordListing, ShowsTheCharactersTheConversionReads) {
  std::vector<std::uint8_t> general(2084, 0);
  general[1236] = 61;
  for (std::size_t i = 0; i < 58; ++i) general[1237 + i] = 'x';
  general[1295] = 'L';  // the length byte of Text1295, read as character 59
  general[1296] = 'M';

  std::string listing = ListingText("Lead", {GeneralRecordSection(general)});

  EXPECT_EQ(LineAt(listing, 1236), "    1236  0x04D4  Text1236             Text705      [61] \"" +
                                       std::string(58, 'x') + "LM\" (60 read)");
  EXPECT_EQ(LineAt(listing, 1335), "    1335  0x0537  WordTable1333[1..5]  Words1068    0 0 0 0 0");
  EXPECT_EQ(listing.find("1399  0x0577"), std::string::npos)
      << "element 0 of WordTable1399 is never read";
}

// An entry of a table of one number field, at 100 + 10 * its number.
Entry NumberEntry(std::size_t number, std::int64_t value) {
  return {number, 100 + 10 * number, {{100 + 10 * number, "F", NumberValue(value)}}};
}

// Runs of one empty form fold into one note each; two different forms next to each
// other stay apart, and a lone empty entry is one note of one entry. A table of
// Config.Bbs has its title line, with its offsets and its entries' size.
TEST(TableListing, RunsOfEachEmptyFormFoldIntoOneLine) {
  TableBody body;
  for (auto [number, value] : {std::pair{1, 0}, {2, 0}, {3, 5}, {4, 7}, {5, 0}, {6, 0}, {7, 0}})
    body.entries.push_back(NumberEntry(number, value));
  body.empty = {{{{0, "F", NumberValue(0)}}, "all fields zero"},
                {{{0, "F", NumberValue(7)}}, "blank"}};
  Section table{"Some table", 110, 70, std::move(body)};
  EXPECT_EQ(ListingText("", {table}),
            "\n"
            "Some table, offsets 110 .. 179: 7 entries of 10 bytes\n"
            "       #  OFFSET  F\n"
            "  1 .. 2     110  2 entries, all fields zero\n"
            "       3     130  5\n"
            "       4     140  1 entry, blank\n"
            "  5 .. 7     150  3 entries, all fields zero\n");
  EXPECT_EQ(ListingText("Each record.", {table}).substr(0, 15), "\nEach record.\n ");
}

}  // namespace
