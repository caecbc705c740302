// SPDX-License-Identifier: MIT
// TimeToText, DateToText and DateTextOf on arbitrary pictures (any length byte, any
// characters), times, day numbers and date parts. The input is
//
//   byte 0       which routine: 0 TimeToText, 1 DateToText, 2 DateTextOf (mod 3)
//   bytes 1 .. 6 the time or day number (bytes 1 .. 4, a little-endian long), or the
//                day, month and year (three little-endian 16-bit integers)
//   byte 7       the picture's length byte
//   the rest     the picture's characters, at most 255
//
// The result always has the cut picture's length (at most 40); every character that
// is no letter of the routine's picture is copied unchanged; and with no time or no
// date (-1) every position of a field letter is blank.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "rules/counted_text.h"
#include "rules/time_date_text.h"

namespace {

constexpr std::size_t kHeader = 8;
constexpr std::size_t kPictureCapacity = 40;

// The characters a routine may change: its field letters in either case, the
// marker letters, and the separator (which this board replaces by itself).
constexpr std::string_view kTimeLetters = "hHmMsSte:";
constexpr std::string_view kDateLetters = "mMdDyYnNwW/";
constexpr std::string_view kTimeFields = "hHmMsS";
constexpr std::string_view kDateFields = "mMnNdDyYwW";

std::int16_t Short(const std::uint8_t* at) { return static_cast<std::int16_t>(at[0] | at[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  CountedText picture;
  picture.length = data[7];
  std::size_t given = size - kHeader < picture.chars.size() ? size - kHeader : picture.chars.size();
  std::memcpy(picture.chars.data(), data + kHeader, given);

  int routine = data[0] % 3;
  std::int32_t value =
      static_cast<std::int32_t>(std::uint32_t{data[1]} | std::uint32_t{data[2]} << 8 |
                                std::uint32_t{data[3]} << 16 | std::uint32_t{data[4]} << 24);
  CountedText text = routine == 0 ? TimeToText(picture, value)
                     : routine == 1
                         ? DateToText(picture, value)
                         : DateTextOf(picture, Short(data + 1), Short(data + 3), Short(data + 5));
  const char* name = routine == 0 ? "TimeToText" : routine == 1 ? "DateToText" : "DateTextOf";

  std::size_t cut = picture.length < kPictureCapacity ? picture.length : kPictureCapacity;
  if (text.length != cut)
    Fail("%s: result of length %u for a picture cut to %zu", name, unsigned{text.length}, cut);

  std::string_view letters = routine == 0 ? kTimeLetters : kDateLetters;
  std::string_view fields = routine == 0 ? kTimeFields : kDateFields;
  bool none = routine != 2 && value == -1;
  for (std::size_t i = 0; i < cut; ++i) {
    char was = picture.chars[i];
    char now = text.chars[i];
    if (letters.find(was) == std::string_view::npos && now != was)
      Fail("%s: picture character 0x%02X at %zu became 0x%02X", name, was & 0xFF, i, now & 0xFF);
    if (none && fields.find(was) != std::string_view::npos && now != ' ')
      Fail("%s of -1: field letter '%c' at %zu became 0x%02X, not a blank", name, was, i,
           now & 0xFF);
  }
  return 0;
}
