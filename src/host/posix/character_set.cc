// SPDX-License-Identifier: MIT
#include "host/character_set.h"

#include <iconv.h>
#include <langinfo.h>

#include <string_view>

// Asks the C library for the locale's encoding, and converts single bytes through iconv, where a
// failure gives an empty string.
bool HostCharacterSetIsUtf8() { return std::string_view(nl_langinfo(CODESET)) == "UTF-8"; }

std::string HostUtf8OfCodePage437(std::uint8_t byte) {
  iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return "";
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* in_at = in;
  char* out_at = out;
  std::size_t in_left = sizeof in;
  std::size_t out_left = sizeof out;
  std::string converted;
  // iconv moves out_at past what it wrote, so 0xE1 leaves it two bytes on, after C3 9F.
  if (iconv(converter, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1))
    converted.assign(out, static_cast<std::size_t>(out_at - out));
  iconv_close(converter);
  return converted;
}
