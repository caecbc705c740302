// SPDX-License-Identifier: MIT
// Names as the inspector shows them in a line of text, in a UTF-8 locale and in
// an ASCII one.

#include "inspect/name_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

#include "inspect/code_page_437.h"

namespace {

// One name as raw bytes, with the text expected for it under each of the two locales.
struct NameCase {
  const char* name;
  std::string bytes;
  std::string in_utf8;
  std::string in_ascii;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase kNameCases[] = {
    {"Plain", "Config.old", "Config.old", "Config.old"},
    {"BackslashAsItIs", "C:\\BBS\\Config.Bbs", "C:\\BBS\\Config.Bbs", "C:\\BBS\\Config.Bbs"},
    {"TabAndDelete", "a\tb\x7F", "a\\x09b\\x7F", "a\\x09b\\x7F"},
    // The last of the C0 and of the C1 controls.
    {"UnitSeparator", "a\x1Fz", "a\\x1Fz", "a\\x1Fz"},
    {"ApplicationProgramCommand", "a\xC2\x9Fz", "a\\xC2\\x9Fz", "a\xC2\\x9Fz"},
    {"AccentsAndGreek", "Caf\xC3\xA9 \xCE\xA9mega", "Caf\xC3\xA9 \xCE\xA9mega",
     "Caf\xC3\xA9 \xCE\xA9mega"},
    {"NoBreakSpaceIsNoControl", "a\xC2\xA0z", "a\xC2\xA0z", "a\xC2\xA0z"},
    {"Utf8Csi",
     "a\xC2\x9B"
     "31m",
     "a\\xC2\\x9B31m",
     "a\xC2\\x9B"
     "31m"},
    {"FourByteCharacter", "\xF0\x9F\x93\x81", "\xF0\x9F\x93\x81", "\xF0\\x9F\\x93\\x81"},
    {"CutSequenceAtTheEnd", "ab\xE2\x96", "ab\\xE2\\x96", "ab\xE2\\x96"},
    {"OverlongSlash", "\xC0\xAF", "\\xC0\\xAF", "\xC0\xAF"},
    {"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80", "\xED\xA0\\x80"},
    {"AboveTheLastCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\xF4\\x90\\x80\\x80"},
    // Characters that deceive the eye, each byte escaped in every locale.
    {"RightToLeftOverride", "\xE2\x80\xAETAD.GFCavraT", "\\xE2\\x80\\xAETAD.GFCavraT",
     "\\xE2\\x80\\xAETAD.GFCavraT"},
    {"FirstStrongIsolate", "a\xE2\x81\xA8z", "a\\xE2\\x81\\xA8z", "a\\xE2\\x81\\xA8z"},
    {"ArabicLetterMark", "a\xD8\x9Cz", "a\\xD8\\x9Cz", "a\\xD8\\x9Cz"},
    {"ZeroWidthSpace", "a\xE2\x80\x8Bz", "a\\xE2\\x80\\x8Bz", "a\\xE2\\x80\\x8Bz"},
    {"ByteOrderMark", "a\xEF\xBB\xBFz", "a\\xEF\\xBB\\xBFz", "a\\xEF\\xBB\\xBFz"},
    {"ParagraphSeparator", "a\xE2\x80\xA9z", "a\\xE2\\x80\\xA9z", "a\\xE2\\x80\\xA9z"},
    // Their neighbours are characters that show: a hair space and the per mille sign.
    {"HairSpaceBeforeTheZeroWidthOnes", "a\xE2\x80\x8Az", "a\xE2\x80\x8Az", "a\xE2\\x80\\x8Az"},
    {"PerMilleAfterTheOverrides", "a\xE2\x80\xB0z", "a\xE2\x80\xB0z", "a\xE2\\x80\xB0z"},
};

class ShownNameOf : public testing::TestWithParam<NameCase> {
 protected:
  // The locale belongs to the whole process. Restoring it here also covers a case that an ASSERT
  // ended early.
  void TearDown() override {
    std::setlocale(LC_CTYPE, "C");
    ShowCodePage437InUtf8Locale();
  }
};

TEST_P(ShownNameOf, EscapesWhatATerminalWouldActOn) {
  // setlocale returns null where the system lacks this locale; the case then stops instead of
  // comparing under the wrong one.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  ShowCodePage437InUtf8Locale();
  EXPECT_EQ(ShownName(GetParam().bytes), GetParam().in_utf8);

  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  // Called again after the locale changes and before ShownName, the same order as in the first
  // half.
  ShowCodePage437InUtf8Locale();
  EXPECT_EQ(ShownName(GetParam().bytes), GetParam().in_ascii);
}

INSTANTIATE_TEST_SUITE_P(, ShownNameOf, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
