// SPDX-License-Identifier: MIT
// Lines fitted to a terminal by the columns their characters take: ideographs and
// full-width forms two, combining marks none, every other character one.

#include "inspect/fit_width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <ostream>
#include <string>

#include "inspect/aligned_rows.h"
#include "inspect/code_page_437.h"

namespace {

// Checks how the inspector measures text in display columns, and the cutting, wrapping and padding
// that rest on that measure. The counting cases and the padding test leave the locale alone. The
// tests of CutToWidth, WrapToWidth and WrapEachLine share a fixture that switches the process to
// C.UTF-8 and back, calling ShowCodePage437InUtf8Locale after each switch. A cut line ends in an
// ellipsis, which counts as one column.
struct ColumnsCase {
  const char* name;
  std::string line;
  std::size_t columns;
};

void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.name; }

// A byte that belongs to no complete sequence counts as one column, so "a" and the two bytes of a
// cut sequence make 3. Some literals are split before "b" because a hex escape would otherwise
// take that letter in as another digit.
const ColumnsCase kColumnsCases[] = {
    {"Ascii", "Config.BBs", 10},
    {"CodePage437Shades", "\xE2\x96\x91\xE2\x96\x92\xE2\x96\x88", 3},
    {"Ideographs", "\xE6\xBC\xA2\xE5\xAD\x97", 4},
    {"KanaAndHangul", "\xE3\x81\x82\xEA\xB0\x80", 4},
    {"FullWidthLetter", "\xEF\xBC\xA1", 2},
    {"HalfWidthKatakana", "\xEF\xBD\xB1", 1},
    {"IdeographOfExtensionB", "\xF0\xA0\x80\x80", 2},
    {"Emoji", "\xF0\x9F\x93\x81", 2},
    {"CombiningAcute", "e\xCC\x81", 1},
    {"HebrewPoint", "\xD7\xA9\xD6\xB8", 1},
    {"DevanagariVowelSign", "\xE0\xA4\x95\xE0\xA5\x81", 1},
    {"KanaWithVoicingMark", "\xE3\x81\x8B\xE3\x82\x99", 2},
    {"ZeroWidthJoiner",
     "a\xE2\x80\x8D"
     "b",
     2},
    {"IdeographicSpaceAndFullStop", "\xE3\x80\x80\xE3\x80\x82", 4},
    {"ByteOfNoSequence",
     "a\xFF"
     "b",
     3},
    {"CutSequence", "a\xE6\xBC", 3},
};

class ColumnsOfLine : public testing::TestWithParam<ColumnsCase> {};

TEST_P(ColumnsOfLine, CountsDisplayColumns) {
  EXPECT_EQ(ColumnsOf(GetParam().line), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(, ColumnsOfLine, testing::ValuesIn(kColumnsCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FitWidth : public testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so without this locale the tests
    // fail here and not with puzzling widths.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    ShowCodePage437InUtf8Locale();
  }
  void TearDown() override {
    std::setlocale(LC_CTYPE, "C");
    ShowCodePage437InUtf8Locale();
  }
};

// Three bytes but two columns, so counting bytes or characters gives a wrong width.
const std::string kIdeograph = "\xE6\xBC\xA2";
const std::string kEllipsis = "\xE2\x80\xA6";

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST_F(FitWidth, WideCharactersAreCutByTheirColumns) {
  // Six ideographs are 12 columns: in 10, four and the marker; in 9, the same, since
  // a fifth ideograph would end in the marker's column.
  EXPECT_EQ(CutToWidth(Repeated(kIdeograph, 6) + "\n", 10),
            Repeated(kIdeograph, 4) + kEllipsis + "\n");
  EXPECT_EQ(CutToWidth(Repeated(kIdeograph, 6) + "\n", 9),
            Repeated(kIdeograph, 4) + kEllipsis + "\n");
  // Twelve columns fit in 12 without a marker; the line end takes no column.
  EXPECT_EQ(CutToWidth(Repeated(kIdeograph, 6) + "\n", 12), Repeated(kIdeograph, 6) + "\n");
}

TEST_F(FitWidth, CombiningMarksStayWithTheirLetter) {
  // The letter e followed by the combining acute accent: three bytes, two characters, one column.
  const std::string accented = "e\xCC\x81";
  // Ten accented letters, 20 characters, are 10 columns: they fit in 10.
  EXPECT_EQ(CutToWidth(Repeated(accented, 10), 10), Repeated(accented, 10));
  // In 5, four letters with their accents and the marker.
  EXPECT_EQ(CutToWidth(Repeated(accented, 10), 5), Repeated(accented, 4) + kEllipsis);
}

TEST_F(FitWidth, WrapBreaksBeforeAWordThatWouldPassTheWidth) {
  // The eight ideographs and the colon are one word of 17 columns. After "Losses in" it would end
  // at column 27, past 20, so it moves to a new line, where the indent of 2 makes 19. A space and
  // "3" would then reach 21, so they move on too. The result ends in a line end although the input
  // has none.
  std::string line = "Losses in " + Repeated(kIdeograph, 8) + ": 3 values";
  EXPECT_EQ(WrapToWidth(line, 20, 2),
            "Losses in\n  " + Repeated(kIdeograph, 8) + ":\n  3 values\n");
}

TEST_F(FitWidth, EachLineOfATextIsWrapped) {
  std::string text = "one two three\nfour five\nsix";
  // "four five" is exactly 9 columns and stays whole. The last line had no line end and gets none.
  EXPECT_EQ(WrapEachLine(text, 9, 2), "one two\n  three\nfour five\nsix");
  // A width of 0 means no wrapping.
  EXPECT_EQ(WrapEachLine(text, 0, 2), text);
}

TEST(AlignedRowsColumns, CellsArePaddedByTheirColumns) {
  // The heading makes the first column 4 wide. Two ideographs fill it, while the accented e takes
  // 1 and needs 3 spaces of padding before the gap of 2.
  std::string text = AlignedRows({{"NAME"}, {"V"}},
                                 {{{kIdeograph + kIdeograph, "1"}, ""}, {{"e\xCC\x81", "2"}, ""}});
  EXPECT_EQ(text,
            "  NAME  V\n"
            "  " +
                kIdeograph + kIdeograph +
                "  1\n"
                "  e\xCC\x81     2\n");
}

}  // namespace
