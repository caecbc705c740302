// SPDX-License-Identifier: MIT
// The inspector's text of one field's value.

#include "inspect/field_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "inspect/code_page_437.h"
#include "inspect/terminal_characters.h"
#include "inspect/utf8_sequence.h"

namespace {

// Feeds hand-built byte records to the inspector's field readers and compares the whole string
// that ValueText makes of each value. A record comes from Record, which pads with zeros or cuts to
// the given size, or from LongRecord. A reader such as TextAt or DayNumberAt takes it with an
// offset, and its result goes straight to ValueText. The last test also depends on the process's
// locale, which it sets and puts back itself.
std::vector<std::uint8_t> Record(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

// A record of one long, little-endian.
std::vector<std::uint8_t> LongRecord(std::int32_t value) {
  // Going through the unsigned type keeps the bit pattern of a negative value, so -1 gives four
  // bytes of 0xFF. 30600, which is 0x7788, gives 0x88, 0x77, 0, 0.
  auto bits = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

struct TextCase {
  const char* name;
  std::vector<std::uint8_t> record;
  // The most characters that may be shown, whatever the length byte says.
  std::size_t limit;
  // Chooses the note added when the length byte is above the limit: kRead gives "(2 read)",
  // kCapacity "(over capacity 3)".
  TextLimit why;
  std::string shown;
};

// The number in brackets is the length byte as stored, not the count of characters shown. A length
// equal to the limit gets no note, which is why the case cut at the record's end, with 9 for both,
// shows three characters and nothing more.
const TextCase kTextCases[] = {
    {"Plain", Record({3, 'A', 'T', 'A'}, 8), 3, TextLimit::kCapacity, "[3] \"ATA\""},
    {"Empty", Record({0, 'x'}, 8), 5, TextLimit::kCapacity, "[0] \"\""},
    {"BackslashesAsThey", Record({3, 'D', ':', '\\'}, 8), 66, TextLimit::kRead, "[3] \"D:\\\""},
    {"ControlAndHighBytes", Record({4, 'a', 0x0D, 0xB0, 'z'}, 8), 8, TextLimit::kCapacity,
     "[4] \"a\\x0D\\xB0z\""},
    {"LongerThanRead", Record({5, 'a', 'b', 'c', 'd', 'e'}, 8), 2, TextLimit::kRead,
     "[5] \"ab\" (2 read)"},
    {"OverCapacity", Record({200, 'a', 'b', 'c'}, 8), 3, TextLimit::kCapacity,
     "[200] \"abc\" (over capacity 3)"},
    // A length byte and limit that reach past the record show only what is in it.
    {"CutAtRecordEnd", Record({9, 'a', 'b', 'c'}, 4), 9, TextLimit::kRead, "[9] \"abc\""},
};

class TextFieldOf : public testing::TestWithParam<TextCase> {};

TEST_P(TextFieldOf, ShowsLengthByteAndCharacters) {
  EXPECT_EQ(ValueText(TextAt(GetParam().record, 0, GetParam().limit, GetParam().why)),
            GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, TextFieldOf, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldText, TimesAndDatesWithTheirReading) {
  EXPECT_EQ(ValueText(TimeOfDayAt(LongRecord(0), 0)), "0 (00:00:00)");
  EXPECT_EQ(ValueText(TimeOfDayAt(LongRecord(30600), 0)), "30600 (08:30:00)");
  EXPECT_EQ(ValueText(TimeOfDayAt(LongRecord(86399), 0)), "86399 (23:59:59)");
  // Hours are not wrapped at 24: 90000 seconds are 25 times 3600.
  EXPECT_EQ(ValueText(TimeOfDayAt(LongRecord(90000), 0)), "90000 (25:00:00)");
  EXPECT_EQ(ValueText(TimeOfDayAt(LongRecord(-1), 0)), "-1 (no time)");
  EXPECT_EQ(ValueText(DayNumberAt(LongRecord(0), 0)), "0 (01/01/1600)");
  // The month comes first: day 144096 counted from 01/01/1600 is 10 July 1994.
  EXPECT_EQ(ValueText(DayNumberAt(LongRecord(144096), 0)), "144096 (07/10/1994)");
  EXPECT_EQ(ValueText(DayNumberAt(LongRecord(-1), 0)), "-1 (no date)");
}

TEST(FieldText, ListsAndOffsets) {
  std::vector<std::uint8_t> record = {1, 2, 0xFF, 0xFF, 0x10, 0x27};
  EXPECT_EQ(ValueText(ByteRunAt(record, 0, 3)), "1 2 255");
  // The offset is in bytes and the count in words: from byte 2 come FF FF and then 10 27, low byte
  // first, which is 0x2710 or 10000.
  EXPECT_EQ(ValueText(WordRunAt(record, 2, 2)), "65535 10000");
  EXPECT_EQ(HexOffset(0), "0x0000");
  EXPECT_EQ(HexOffset(9710), "0x25EE");
}

// The board's texts are code page 437, whose 256 characters hold no bidirectional
// control, no zero-width character and no line separator: as the host's converter
// shows them, no byte of a text can deceive the eye.
TEST(FieldText, NoCharacterOfCodePage437IsAnUnseenControl) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  ShowCodePage437InUtf8Locale();
  // The length byte is 255 and the values 1 to 255 follow as characters, so zero is the one byte
  // value not tried.
  std::vector<std::uint8_t> record = {255};
  for (int byte = 1; byte < 256; ++byte) record.push_back(static_cast<std::uint8_t>(byte));
  std::string shown = ValueText(TextAt(record, 0, 255, TextLimit::kCapacity));
  // The text is already made, so the locale is put back before the checks; a failed ASSERT below
  // returns at once and would otherwise leave it changed for later tests.
  std::setlocale(LC_CTYPE, "C");
  ShowCodePage437InUtf8Locale();

  ASSERT_TRUE(IsUtf8(shown));
  EXPECT_NE(shown.find("\xE2\x96\x91"), std::string::npos) << "0xB0 is not shown as U+2591";
  // Steps from one character to the next by its sequence length, which relies on the whole string
  // having passed IsUtf8 above.
  for (std::size_t i = 0; i < shown.size();) {
    std::size_t length = Utf8SequenceLength(std::string_view(shown).substr(i));
    EXPECT_FALSE(IsUnseenControl(CodePointOf(std::string_view(shown).substr(i), length)))
        << "at " << i << " of " << shown;
    i += length;
  }
}

}  // namespace
