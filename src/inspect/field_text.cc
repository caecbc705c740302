#include "inspect/field_text.h"

#include <algorithm>
#include <cstdio>

#include "support/counted_text.h"
#include "support/little_endian.h"
#include "support/time_date_text.h"

namespace {

constexpr char kTimeReading[] = "hh:mm:ss";
constexpr char kDateReading[] = "mm/dd/yyyy";

}  // namespace

std::string TextField(std::span<const std::uint8_t> record, std::size_t offset, std::size_t limit,
                      TextLimit why) {
  std::size_t length = GetByte(record, offset);
  std::size_t shown = std::min({length, limit, record.size() - offset - 1});
  std::string text = "[" + std::to_string(length) + "] \"";
  for (std::size_t i = 0; i < shown; ++i) {
    std::uint8_t c = record[offset + 1 + i];
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  text += '"';
  if (length > limit)
    text += why == TextLimit::kRead ? " (" + std::to_string(limit) + " read)"
                                    : " (over capacity " + std::to_string(limit) + ")";
  return text;
}

std::string ByteList(std::span<const std::uint8_t> record, std::size_t offset, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(GetByte(record, offset + i));
  }
  return text;
}

std::string WordList(std::span<const std::uint8_t> record, std::size_t offset, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(GetWord(record, offset + 2 * i));
  }
  return text;
}

std::string TimeOfDayValue(std::int32_t seconds) {
  if (seconds == -1) return "-1 (no time)";
  return std::to_string(seconds) + " (" +
         std::string(ViewOf(TimeToText(TextOf(kTimeReading), seconds))) + ")";
}

std::string DayNumberValue(std::int32_t day_number) {
  if (day_number == -1) return "-1 (no date)";
  return std::to_string(day_number) + " (" +
         std::string(ViewOf(DateToText(TextOf(kDateReading), day_number))) + ")";
}

std::string HexOffset(std::size_t offset) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04zX", offset);
  return text;
}
