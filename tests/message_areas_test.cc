// SPDX-License-Identifier: MIT
#include "rules/message_areas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/legacy_expectation.h"

namespace {

using fixture::NamedRecord;

// Config.Bbs with entry 1 of the message area table stored from `record`, every
// other byte zero.
std::vector<std::uint8_t> EntryOneFrom(const std::vector<std::uint8_t>& record) {
  // Starting from all zeros makes a byte stored outside entry 1 show up as a difference.
  std::vector<std::uint8_t> config(kLegacyRecordSize, 0);
  // Both spans have a fixed extent, so `record` must hold exactly MessageAreaRecord::Size bytes;
  // another length is undefined behaviour.
  StoreMessageAreaEntry(
      std::span<const std::uint8_t, MessageAreaRecord::Size>(record.data(), record.size()),
      std::span<std::uint8_t, kMessageAreaEntrySize>(config.data() + MessageAreaEntryOffset(1),
                                                     kMessageAreaEntrySize));
  return config;
}

// The four groups hold different numbers and bytes, so a group taken from the wrong place cannot
// pass for the right one.
const fixture::MessageArea kChat = {"General Chat",
                                    {1, 2, 3, 4},
                                    {{{100, {11, 12, 13, 14}},
                                      {200, {21, 22, 23, 24}},
                                      {300, {31, 32, 33, 34}},
                                      {400, {41, 42, 43, 44}}}}};

// Group 3 (300) has no place in the entry: group 4 (400) follows group 2 directly.
const fixture::MessageAreaEntry kChatEntry = {
    "General Chat",
    {1, 2, 3, 4},
    {{{100, {11, 12, 13, 14}}, {200, {21, 22, 23, 24}}, {400, {41, 42, 43, 44}}}}};

struct EntryCase {
  const char* name;
  std::function<std::vector<std::uint8_t>()> record;
  fixture::MessageAreaEntry expected;
};

// Edits the raw bytes after the record is built, so a length byte can disagree with the text
// behind it.
std::vector<std::uint8_t> ChatWith(std::function<void(std::vector<std::uint8_t>&)> change) {
  std::vector<std::uint8_t> record = fixture::RecordOf(kChat);
  change(record);
  return record;
}

fixture::MessageAreaEntry ChatEntryNamed(std::string name) {
  fixture::MessageAreaEntry entry = kChatEntry;
  entry.name = std::move(name);
  return entry;
}

// ChatEntryNamed copies kChatEntry while this table is initialised, so kChatEntry has to stay
// defined above it.
const EntryCase kEntryCases[] = {
    {"GroupsOneTwoAndFour", [] { return fixture::RecordOf(kChat); }, kChatEntry},
    {"NameOf20CutTo16",
     [] {
       fixture::MessageArea area = kChat;
       area.name = "Twenty Characters!!!";
       return fixture::RecordOf(area);
     },
     ChatEntryNamed("Twenty Character")},
    {"NameOf5LeavesTheRestZero",
     // Bytes after the stated length are no part of the name.
     [] {
       return ChatWith([](auto& r) {
         r[0] = 5;
         // Byte 1 gets 'b' and byte 5 'f', hence "bcdef"; the letters in bytes 6 to 40 would show
         // if the length were ignored.
         for (std::size_t i = 1; i <= 40; ++i) r[i] = static_cast<std::uint8_t>('a' + i % 26);
       });
     },
     ChatEntryNamed("bcdef")},
    {"LengthByteAbove16Stores16",
     [] {
       return ChatWith([](auto& r) {
         // 200 exceeds even the 40 letters filled in below; the entry takes bytes 1 to 16, 'B' to
         // 'Q'.
         r[0] = 200;
         for (std::size_t i = 1; i <= 40; ++i) r[i] = static_cast<std::uint8_t>('A' + i % 26);
       });
     },
     ChatEntryNamed("BCDEFGHIJKLMNOPQ")},
    {"EmptyNameConvertedLikeAnyOther",
     [] {
       fixture::MessageArea area = kChat;
       area.name = "";
       return fixture::RecordOf(area);
     },
     ChatEntryNamed("")},
    {"NeverReadBytesChangeNothing",
     [] {
       return ChatWith([](auto& r) {
         // The second range, 124 to 129, is the six bytes of group 3: a two-byte number and four
         // single bytes.
         for (std::size_t i = 45; i <= 111; ++i) r[i] = 0xA5;
         for (std::size_t i = 124; i <= 129; ++i) r[i] = 0x5A;
         for (std::size_t i = 136; i <= 147; ++i) r[i] = 0xC3;
       });
     },
     kChatEntry},
    {"ExtremeValuesUnchanged",
     [] {
       // 65535 and 0x8000 would reveal a sign or byte-order mistake; the third group, number 1, is
       // again left out.
       return fixture::RecordOf(fixture::MessageArea{"x",
                                                     {0, 255, 128, 127},
                                                     {{{0, {0, 255, 1, 254}},
                                                       {65535, {255, 255, 255, 255}},
                                                       {1, {}},
                                                       {0x8000, {128, 0, 0, 1}}}}});
     },
     {"x",
      {0, 255, 128, 127},
      {{{0, {0, 255, 1, 254}}, {65535, {255, 255, 255, 255}}, {0x8000, {128, 0, 0, 1}}}}}},
};

class MessageAreaEntries : public testing::TestWithParam<EntryCase> {};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

// Compares the whole record, so the entry's fields and the zeros around them are checked together.
TEST_P(MessageAreaEntries, FieldByField) {
  NamedRecord expected(fixture::kLegacyConfigSize);
  fixture::PutMessageAreaEntry(expected, 1, GetParam().expected);
  EXPECT_EQ(fixture::Differences(expected, EntryOneFrom(GetParam().record())), "");
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MessageAreaEntries, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
