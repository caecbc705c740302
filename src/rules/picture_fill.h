// SPDX-License-Identifier: MIT
// Filling a picture: a picture is a short text in which runs of letters stand for
// fields ("hh:mm", "nnn dd, yyyy"). Each step replaces characters one for one, so
// a picture never changes its length. Letters are compared after upper-case
// conversion, which changes only "a" to "z".
#pragma once

#include <cstdint>

#include "rules/counted_text.h"

// Pictures and the texts made from them hold at most this many characters.
constexpr std::uint8_t PictureCapacity = 40;

// `text` cut to its first PictureCapacity characters.
CountedText CutPicture(const CountedText& text);

// `ch` with "a" to "z" turned into "A" to "Z"; every other character unchanged.
char UpperCase(char ch);

// Every character of `picture` equal to `letter`, both in upper case, becomes
// `replacement`.
void ReplaceLetter(CountedText& picture, char letter, char replacement);

// Fills the first run of `letter` (given in lower case) in `picture` with
// `value`. The run begins at the first lower-case letter, or at the first
// upper-case one when there is no lower-case one, and runs on to the right over
// the letter in either case.
// - "n" and "w" take the month name (1 to 12) and the day name (0 is Sunday to 6)
//   cut or blank-padded to the run, upper case where the picture letter is; a
//   value without a name gives blanks.
// - Every other letter takes the decimal text of `value`, right-aligned: the run's
//   last position holds the last digit, leading positions show "0" under a
//   lower-case letter and a blank under an upper-case one, and a number longer
//   than the run keeps its last digits. The number also fills upper-case letters
//   that stand directly before the run.
// A letter absent from the picture leaves it unchanged.
void FillLetterRun(CountedText& picture, char letter, std::int16_t value);
