// SPDX-License-Identifier: MIT
#include "rules/general_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/legacy_expectation.h"
#include "run/general_settings_step.h"
#include "run/work_buffers.h"

namespace {

using fixture::NamedRecord;

// Config.Bbs as the run's buffer holds it after the general block is stored from
// `general`, every other byte of the record still zero.
std::vector<std::uint8_t> StoredFrom(const NamedRecord& general) {
  // A copy, since the caller's record is const and the step gets its input through a global
  // pointer and not as an argument.
  std::vector<std::uint8_t> source = general.bytes;
  // Starts as zeros, so a byte stored outside the expected fields shows up in the comparison.
  std::vector<std::uint8_t> legacy(kLegacyRecordSize, 0);
  GeneralRecord = source.data();
  LegacyConfig = legacy.data();
  StoreGeneralBlock();
  // The pointers lead into this function's own vectors, so they are cleared before it returns and
  // cannot be followed later.
  GeneralRecord = nullptr;
  LegacyConfig = nullptr;
  return legacy;
}

// Distinct neighbouring letters make a text taken from the wrong position or cut at the wrong
// length visible; the run repeats after 26.
std::string Letters(std::size_t count, char first = 'A') {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>(first + i % 26);
  return text;
}

// A case edits two records: `input` a general record of zeros, and `expected` the record that such
// zeros convert to. The number in a field's name is its offset in its record, so Text13 of the
// source and Text8 of the result start at bytes 13 and 8.
struct GeneralCase {
  const char* name;
  std::function<void(NamedRecord&)> input;
  std::function<void(NamedRecord&)> expected;  // on top of the zero board's record
};

// A case lists only the fields it changes, since the rest is compared with the zero board's
// values. A flag is stored as 1 for the non-zero bytes tried here, 1, 2 and 255, not copied.
const GeneralCase kGeneralCases[] = {
    {"EmptyRecord", [](NamedRecord&) {}, [](NamedRecord&) {}},
    {"FirstFortyOfLongTexts",
     [](NamedRecord& g) { g.Set("Text13", Letters(55)).Set("Text84", Letters(70, 'a')); },
     [](NamedRecord& l) { l.Set("Text8", Letters(40)).Set("Text79", Letters(40, 'a')); }},
    {"ShortTextsWhole", [](NamedRecord& g) { g.Set("Text13", Letters(25)).Set("Text84", ""); },
     [](NamedRecord& l) { l.Set("Text8", Letters(25)).Set("Text79", ""); }},
    // Text1236 holds 58 characters, Text705 60: the 59th and 60th come from the
    // bytes after it, the first of which is Text1295's length byte.
    {"Text1236Of58", [](NamedRecord& g) { g.Set("Text1236", Letters(58)).Set("Text1295", "ATA"); },
     [](NamedRecord& l) { l.Set("Text705", Letters(58)).Set("Text836", "ATA"); }},
    {"Text1236Of59",
     [](NamedRecord& g) { g.Set("Text1295", "ATA").Set("Text1236", Letters(58) + "\x02"); },
     [](NamedRecord& l) { l.Set("Text705", Letters(58) + "\x02").Set("Text836", "AT"); }},
    {"Text1236Of60",
     [](NamedRecord& g) {
       // Text1295 must be set first. The 60 characters of Text1236 run from 1237 to 1296, so the
       // last two replace Text1295's length byte with 1 and its first character with "Q".
       g.Set("Text1295", "ATA")
           .Set("Text1236", Letters(58) +
                                "\x01"
                                "Q");
     },
     [](NamedRecord& l) {
       // The same two bytes are used twice: as the 59th and 60th characters of Text705, and as the
       // length and only character of Text836.
       l.Set("Text705", Letters(58) +
                            "\x01"
                            "Q")
           .Set("Text836", "Q");
     }},
    {"Text1236LengthByte200", [](NamedRecord& g) { g.SetText("Text1236", Letters(62), 200); },
     [](NamedRecord& l) {
       // Text1295's length byte is the 59th letter, 'G' (71): its 3 characters follow.
       l.Set("Text705", Letters(60)).Set("Text836", Letters(3, 'H'));
     }},
    {"FlagOfZero", [](NamedRecord& g) { g.Set("Byte1565", 0); },
     [](NamedRecord& l) { l.Set("Flag804", 0); }},
    {"FlagOfOne", [](NamedRecord& g) { g.Set("Byte1565", 1); },
     [](NamedRecord& l) { l.Set("Flag804", 1); }},
    {"FlagOfTwo", [](NamedRecord& g) { g.Set("Byte1565", 2); },
     [](NamedRecord& l) { l.Set("Flag804", 1); }},
    {"FlagOf255", [](NamedRecord& g) { g.Set("Byte1565", 255); },
     [](NamedRecord& l) { l.Set("Flag804", 1); }},
    {"TimesOfDay",
     [](NamedRecord& g) {
       // Seconds since midnight, chosen for the edges: zero, a time with seconds left over, no
       // time at all, a single-digit hour, more than a day and the last second of the day.
       g.Set("Time1299", 0)
           .Set("Time1303", 45296)
           .Set("Time1307", -1)
           .Set("Time1311", 30600)
           .Set("Time1319", 90000)
           .Set("Time1323", 86399);
     },
     [](NamedRecord& l) {
       // Seconds are dropped, not rounded: 45296 is 12:34:56 and gives "12:34", and 86399 gives
       // "23:59". A time of -1 keeps the colon between blanks, and 90000 gives hour 25 without
       // wrapping.
       l.Set("TimeText562", "00:00")
           .Set("TimeText568", "12:34")
           .Set("TimeText574", "  :  ")
           .Set("TimeText580", "08:30")
           .Set("TimeText586", "25:00")
           .Set("TimeText592", "23:59");
     }},
    {"LongOfMinusOne", [](NamedRecord& g) { g.Set("Long1315", -1); },
     [](NamedRecord& l) {
       // The value is carried over as its four bytes, with no special meaning for -1 as there is
       // for the times.
       l.Set("Bytes825", {0xFF, 0xFF, 0xFF, 0xFF});
     }},
    {"LongOfSmallest", [](NamedRecord& g) { g.Set("Long1315", INT32_MIN); },
     [](NamedRecord& l) {
       // The smallest long is 0x80000000, stored low byte first, so the set bit lands in the last
       // byte.
       l.Set("Bytes825", {0, 0, 0, 0x80});
     }},
    {"WordTables",
     [](NamedRecord& g) {
       // Each table has 11 words, and the hundreds tell the table while the units tell the
       // element, so a word from the wrong place is easy to trace.
       g.Set("WordTable1333", {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110})
           .Set("WordTable1355", {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210})
           .Set("WordTable1377", {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310})
           .Set("WordTable1399", {400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410});
     },
     [](NamedRecord& l) {
       // Element 0 goes to a word of its own and elements 1 to 5 to a run of five; elements 6 to
       // 10 are not stored. The fourth table differs: its element 0, here 400, is not stored
       // either.
       l.Set("Word598", 100)
           .Set("Words1068", {101, 102, 103, 104, 105})
           .Set("Word600", 200)
           .Set("Words604", {201, 202, 203, 204, 205})
           .Set("Word602", 300)
           .Set("Words614", {301, 302, 303, 304, 305})
           .Set("Words1080", {401, 402, 403, 404, 405});
     }},
    {"WordsAndBytesUnchanged",
     [](NamedRecord& g) {
       // Values with the high bit set, and with two different bytes, would show a sign extension,
       // a clamp or a byte swap.
       g.Set("Word3", 0xFFFF)
           .Set("Word5", 0x8001)
           .Set("Word1437", 0x1234)
           .Set("Byte1527", 0xFF)
           .Set("Bytes1425", {0, 0xFF, 0x80, 0x7F})
           .Set("Bytes1540", {7, 6, 5, 4, 3, 2, 1});
     },
     [](NamedRecord& l) {
       l.Set("Word0", 0xFFFF)
           .Set("Word2", 0x8001)
           .Set("Word1338", 0x1234)
           .Set("Byte802", 0xFF)
           .Set("Bytes630", {0, 0xFF, 0x80, 0x7F})
           .Set("Bytes829", {7, 6, 5, 4, 3, 2, 1});
     }},
};

class GeneralSettingsRules : public testing::TestWithParam<GeneralCase> {};

void PrintTo(const GeneralCase& c, std::ostream* os) { *os << c.name; }

TEST_P(GeneralSettingsRules, StoreTheGeneralBlockAndNothingElse) {
  NamedRecord general(fixture::kGeneralRecordSize);
  GetParam().input(general);
  // Starts from what a zero record converts to, so a case without edits, EmptyRecord, checks
  // exactly that.
  NamedRecord expected = fixture::ConfigOfZeroBoard(false);
  GetParam().expected(expected);
  // The comparison covers the record as a whole, and an empty string means no difference. A rule
  // that stored the right value but also touched a neighbouring field would fail here.
  EXPECT_EQ(fixture::Differences(expected, StoredFrom(general)), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneralSettingsRules, testing::ValuesIn(kGeneralCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every text rule but Text1236's, whose characters beyond its own field are those
// of Text1295 (cases above): a length byte above the legacy capacity stores exactly the
// capacity's characters, those right after the source length byte; a short text
// is stored whole and leaves the rest of its legacy field zero.
struct TextRule {
  const char* source;
  const char* legacy;
  std::size_t stored;  // the most characters the legacy field takes
};

// The capacity is that of the receiving field, and the source may be able to hold more: Text13 has
// 70 bytes after its length byte before Text84 begins, yet 40 characters are stored.
const TextRule kTextRules[] = {
    {"Text13", "Text8", 40},     {"Text84", "Text79", 40},     {"Text155", "Text150", 40},
    {"Text196", "Text191", 40},  {"Text237", "Text232", 40},   {"Text278", "Text273", 40},
    {"Text319", "Text314", 40},  {"Text554", "Text355", 66},   {"Text621", "Text422", 66},
    {"Text688", "Text489", 66},  {"Text483", "Text634", 70},   {"Text1443", "Text766", 35},
    {"Text1295", "Text836", 3},  {"Text1023", "Text842", 70},  {"Text1094", "Text913", 70},
    {"Text360", "Text1027", 40}, {"Text1479", "Text1291", 40},
};

class GeneralSettingsTexts : public testing::TestWithParam<TextRule> {};

void PrintTo(const TextRule& c, std::ostream* os) { *os << c.source; }

TEST_P(GeneralSettingsTexts, LengthByteAboveCapacityStoresTheCapacity) {
  const TextRule& rule = GetParam();
  // One above the capacity, well above it, and the largest a byte can hold. For Text13 these are
  // 41, 200 and 255. The largest capacity in the table is 70, so adding one cannot overflow the
  // byte.
  for (std::uint8_t length_byte :
       {std::uint8_t(rule.stored + 1), std::uint8_t(200), std::uint8_t(255)}) {
    SCOPED_TRACE("length byte " + std::to_string(length_byte));
    NamedRecord general(fixture::kGeneralRecordSize);
    // SetText states a length byte apart from the characters written, which Set cannot do, as it
    // takes the length from the text.
    general.SetText(rule.source, Letters(rule.stored, 'a'), length_byte);
    NamedRecord expected = fixture::ConfigOfZeroBoard(false);
    // The stored length byte must be the capacity too, not the source's 200 or 255.
    expected.Set(rule.legacy, Letters(rule.stored, 'a'));
    EXPECT_EQ(fixture::Differences(expected, StoredFrom(general)), "");
  }
}

TEST_P(GeneralSettingsTexts, ShortTextLeavesTheRestOfTheFieldZero) {
  const TextRule& rule = GetParam();
  NamedRecord general(fixture::kGeneralRecordSize);
  // The length byte is at the field's offset and "AB" at the two bytes after it, so offset + 3 is
  // the first byte past the text. Even the shortest source here, Text1295 with 3 characters, still
  // has that byte inside its field.
  general.Set(rule.source, "AB");
  // Bytes after the stated length are not characters of the text.
  general.bytes[fixture::OffsetOfName(rule.source) + 3] = 'Z';
  NamedRecord expected = fixture::ConfigOfZeroBoard(false);
  expected.Set(rule.legacy, "AB");
  EXPECT_EQ(fixture::Differences(expected, StoredFrom(general)), "");
}

INSTANTIATE_TEST_SUITE_P(AllTexts, GeneralSettingsTexts, testing::ValuesIn(kTextRules),
                         [](const auto& info) { return std::string(info.param.source); });

// The bytes of the general record that no rule reads; any value there leaves the
// general block as the zero record gives it.
struct NeverRead {
  const char* name;
  // Both ends are included, so a single byte has the same number twice, as 1548 does.
  std::size_t first;
  std::size_t last;
};

// The bounds follow from the rules: Text13 has its length byte at 13 and its 40 stored characters
// at 14 to 53, so 54 to 83 are unread, up to Text84. In WordTable1333, elements 0 to 5 take 12
// bytes, so the unread part starts at 1345. Text1236 has no row, because its field is read to the
// end and beyond. A rule that starts or stops reading a byte needs a matching change here.
const NeverRead kNeverRead[] = {
    {"Bytes0To2", 0, 2},
    {"Bytes7To8", 7, 8},
    {"Text13Beyond40", 54, 83},
    {"Text84Beyond40", 125, 154},
    {"Text360Beyond40", 401, 482},
    {"Text688Beyond66", 755, 1022},
    {"Text1094Beyond70", 1165, 1235},
    {"WordTable1333From6", 1345, 1354},
    {"WordTable1355From6", 1367, 1376},
    {"WordTable1377From6", 1389, 1398},
    {"WordTable1399Element0", 1399, 1400},
    {"WordTable1399From6", 1411, 1420},
    {"Bytes1429To1434", 1429, 1434},
    {"Bytes1439To1442", 1439, 1442},
    {"Text1479Beyond40", 1520, 1526},
    {"Bytes1538To1539", 1538, 1539},
    {"Byte1548", 1548, 1548},
    {"Bytes1561To1562", 1561, 1562},
    {"From1566", 1566, 2083},
};

class GeneralSettingsNeverRead : public testing::TestWithParam<NeverRead> {};

void PrintTo(const NeverRead& c, std::ostream* os) { *os << c.name; }

TEST_P(GeneralSettingsNeverRead, BytesChangeNothing) {
  NamedRecord general(fixture::kGeneralRecordSize);
  // The index is not checked, so a range must end inside the record.
  for (std::size_t offset = GetParam().first; offset <= GetParam().last; ++offset)
    general.bytes[offset] = 0xA5;
  // The expected record is the zero board's, so a stored trace of 0xA5 would count as a
  // difference.
  EXPECT_EQ(fixture::Differences(fixture::ConfigOfZeroBoard(false), StoredFrom(general)), "");
}

INSTANTIATE_TEST_SUITE_P(Ranges, GeneralSettingsNeverRead, testing::ValuesIn(kNeverRead),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes each rule says it reads, which the inspector shows as the record's
// fields, are exactly the bytes outside the never-read list: none is left out, and
// none that the conversion ignores is claimed.
TEST(GeneralSettingsRuleTable, ClaimsToReadExactlyTheBytesOutsideTheNeverReadList) {
  // One mark for each byte of the record, filled from the hand-written list above; `claimed` is
  // filled from the rules themselves.
  std::vector<bool> never_read(fixture::kGeneralRecordSize, false);
  for (const NeverRead& stretch : kNeverRead)
    for (std::size_t offset = stretch.first; offset <= stretch.last; ++offset)
      never_read[offset] = true;
  std::vector<bool> claimed(fixture::kGeneralRecordSize, false);
  // Two rules may claim the same byte without a failure, since marking it twice changes nothing.
  for (const GeneralRule& rule : GeneralRules())
    for (std::size_t i = 0; i < SourceSize(rule); ++i) claimed[SourceStart(rule) + i] = true;
  // The two marks must be opposite at each offset. Both set means a rule claims a byte on the
  // list, and both clear means that neither the list nor a rule accounts for the byte. EXPECT lets
  // the loop go on, so one run reports each wrong offset.
  for (std::size_t offset = 0; offset < fixture::kGeneralRecordSize; ++offset)
    EXPECT_NE(claimed[offset], never_read[offset])
        << "offset " << offset
        << (claimed[offset] ? " is claimed but never read" : " is read but claimed by no rule");
}

}  // namespace
