// SPDX-License-Identifier: MIT
#include "inspect/terminal_characters.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace {

// Code points first .. last, both included.
struct CodeRange {
  std::uint32_t first;
  std::uint32_t last;
};

// clang-format off
constexpr CodeRange kUnseenControls[] = {
    {0x061C, 0x061C},  // Arabic letter mark
    {0x200B, 0x200F},  // zero-width space, non-joiner, joiner; left-to-right, right-to-left marks
    {0x2028, 0x202E},  // line and paragraph separators; embeddings, overrides and their end
    {0x2066, 0x2069},  // isolates and their end
    {0xFEFF, 0xFEFF},  // byte order mark, the zero-width no-break space
};

// The combining marks of the scripts a board's names are likeliest to be in, and
// the blocks that hold nothing else.
constexpr CodeRange kCombining[] = {
    {0x0300, 0x036F},  // combining diacritical marks
    {0x0483, 0x0489},  // Cyrillic
    {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7},  // Hebrew points
    {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
    {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},  // Arabic
    {0x0711, 0x0711}, {0x0730, 0x074A},  // Syriac
    {0x07A6, 0x07B0},  // Thaana
    {0x07EB, 0x07F3},  // N'Ko
    {0x0900, 0x0902}, {0x093A, 0x093A}, {0x093C, 0x093C}, {0x0941, 0x0948},
    {0x094D, 0x094D}, {0x0951, 0x0957}, {0x0962, 0x0963},  // Devanagari
    {0x0981, 0x0981}, {0x09BC, 0x09BC}, {0x09C1, 0x09C4}, {0x09CD, 0x09CD},
    {0x09E2, 0x09E3},  // Bengali
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},  // Thai
    {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECD},  // Lao
    {0x1160, 0x11FF},  // Hangul vowels and final consonants, joined to the syllable before
    {0x1AB0, 0x1AFF},  // combining diacritical marks extended
    {0x1DC0, 0x1DFF},  // combining diacritical marks supplement
    {0x20D0, 0x20F0},  // combining marks for symbols
    {0x302A, 0x302D},  // ideographic tone marks
    {0x3099, 0x309A},  // kana voicing marks
    {0xFE00, 0xFE0F},  // variation selectors
    {0xFE20, 0xFE2F},  // combining half marks
    {0xE0100, 0xE01EF},  // variation selectors supplement
};

// The wide and full-width characters of East Asian scripts, and the emoji blocks.
constexpr CodeRange kWide[] = {
    {0x1100, 0x115F},  // Hangul leading consonants
    {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0},
    {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615}, {0x2648, 0x2653},
    {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB},
    {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA},
    {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728},
    {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757},
    {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50}, {0x2B55, 0x2B55},  // symbols shown as emoji
    {0x2E80, 0x303E},  // CJK radicals, ideographic description, CJK symbols and punctuation
    {0x3041, 0x33FF},  // kana, bopomofo, Hangul compatibility jamo, CJK enclosed and compatibility
    {0x3400, 0x4DBF},  // CJK ideographs extension A
    {0x4E00, 0x9FFF},  // CJK unified ideographs
    {0xA000, 0xA4CF},  // Yi
    {0xA960, 0xA97F},  // Hangul jamo extended A
    {0xAC00, 0xD7A3},  // Hangul syllables
    {0xF900, 0xFAFF},  // CJK compatibility ideographs
    {0xFE10, 0xFE19},  // vertical forms
    {0xFE30, 0xFE6F},  // CJK compatibility forms, small form variants
    {0xFF00, 0xFF60},  // full-width forms
    {0xFFE0, 0xFFE6},  // full-width signs
    {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},  // Tangut, kana supplements
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F265},  // enclosed ideographic supplement
    {0x1F300, 0x1F64F},  // pictographs and emoticons
    {0x1F680, 0x1F6FF},  // transport and map symbols
    {0x1F7E0, 0x1F7EB},
    {0x1F900, 0x1F9FF},  // supplemental pictographs
    {0x1FA70, 0x1FAFF},  // pictographs extended A
    {0x20000, 0x2FFFD},  // CJK ideographs extensions B .. F, compatibility supplement
    {0x30000, 0x3FFFD},  // CJK ideographs extensions G, H
};
// clang-format on

constexpr bool Sorted(std::span<const CodeRange> ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].first > ranges[i].last || (i > 0 && ranges[i - 1].last >= ranges[i].first))
      return false;
  return true;
}
static_assert(Sorted(kUnseenControls) && Sorted(kCombining) && Sorted(kWide));

bool InRanges(std::span<const CodeRange> ranges, std::uint32_t code) {
  auto after =
      std::upper_bound(ranges.begin(), ranges.end(), code,
                       [](std::uint32_t c, const CodeRange& range) { return c < range.first; });
  return after != ranges.begin() && code <= std::prev(after)->last;
}

}  // namespace

bool IsUnseenControl(std::uint32_t code) { return InRanges(kUnseenControls, code); }

std::size_t ColumnsOfCharacter(std::uint32_t code) {
  if (code < 0x300) return 1;
  if (InRanges(kCombining, code) || IsUnseenControl(code)) return 0;
  return InRanges(kWide, code) ? 2 : 1;
}
