#include "inspect/code_page_437.h"

#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <string_view>

namespace {

bool Showing = false;

// iconv's answer for each of the 256 bytes, asked once.
std::array<std::string, 256> ConvertedBytes() {
  std::array<std::string, 256> converted;
  iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return converted;
  for (std::size_t byte = 0; byte < converted.size(); ++byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = sizeof in;
    std::size_t out_left = sizeof out;
    if (iconv(converter, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1))
      converted[byte].assign(out, static_cast<std::size_t>(out_at - out));
  }
  iconv_close(converter);
  return converted;
}

}  // namespace

void ShowCodePage437InUtf8Locale() { Showing = std::string_view(nl_langinfo(CODESET)) == "UTF-8"; }

bool ShowsCodePage437() { return Showing; }

std::string Utf8OfCodePage437(std::uint8_t byte) {
  static const std::array<std::string, 256> converted = ConvertedBytes();
  return converted[byte];
}
