// Text forms of the board's times of day and day numbers, made from pictures such as
// "hh:mm" or "mm/dd/yy" in which runs of letters stand for fields.
#pragma once

#include <cstdint>

#include "support/counted_text.h"

// The text of `time` (seconds after midnight; -1 for no time) by `picture`, cut to
// 40 characters; the result has exactly the cut picture's length.
CountedText TimeToText(CountedText picture, std::int32_t time);

// The text of `day_number` (days from 1 January 1600; -1 for no date) by `picture`,
// cut to 40 characters; the result has exactly the cut picture's length.
CountedText DateToText(CountedText picture, std::int32_t day_number);
