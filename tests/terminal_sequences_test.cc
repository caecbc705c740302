// SPDX-License-Identifier: MIT
// The consoles' rules for a terminal: which terminal types erase in the current
// background colour, and when NO_COLOR asks for a screen without colours.
#include "host/terminal_sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TypeCase {
  const char* name;
  const char* term;
  bool erases_in_current_colours;
};

const TypeCase kTypeCases[] = {
    {"Xterm", "xterm", true},
    {"Xterm256Colours", "xterm-256color", true},
    {"Kitty", "xterm-kitty", true},
    {"OldColourXterm", "xterm-color", false},
    {"LinuxConsole", "linux", true},
    {"RxvtUnicode", "rxvt-unicode-256color", true},
    {"GnuScreen", "screen", false},
    {"GnuScreen256Colours", "screen-256color", false},
    {"GnuScreenXterm", "screen.xterm-256color", false},
    {"GnuScreenSayingBce", "screen-bce", true},
    {"Tmux", "tmux-256color", false},
    {"Vt100", "vt100", false},
    {"Ansi", "ansi", false},
    {"Unknown", "no-such-terminal", false},
    {"Empty", "", false},
    {"FamilyNameOnlyAsAWhole", "xtermish", false},
};

class TerminalType : public testing::TestWithParam<TypeCase> {};

TEST_P(TerminalType, ErasesInCurrentColoursOnlyWhereKnownTo) {
  EXPECT_EQ(ErasesInCurrentColours(GetParam().term), GetParam().erases_in_current_colours);
}

INSTANTIATE_TEST_SUITE_P(TerminalSequences, TerminalType, testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// no-color.org: set to any value but the empty one.
TEST(TerminalSequences, NoColorAsksForNoColoursWhenSetAndNotEmpty) {
  EXPECT_FALSE(ColoursRefused(nullptr));
  EXPECT_FALSE(ColoursRefused(""));
  EXPECT_TRUE(ColoursRefused("1"));
  EXPECT_TRUE(ColoursRefused("0"));
  EXPECT_TRUE(ColoursRefused(" "));
}

}  // namespace
