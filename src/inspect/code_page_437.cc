// SPDX-License-Identifier: MIT
#include "inspect/code_page_437.h"

#include <array>

#include "host/character_set.h"

namespace {

bool Showing = false;

// The host converter's answer for each of the 256 bytes, asked once.
std::array<std::string, 256> ConvertedBytes() {
  std::array<std::string, 256> converted;
  for (std::size_t byte = 0; byte < converted.size(); ++byte)
    converted[byte] = HostUtf8OfCodePage437(static_cast<std::uint8_t>(byte));
  return converted;
}

}  // namespace

void ShowCodePage437InUtf8Locale() { Showing = HostCharacterSetIsUtf8(); }

bool ShowsCodePage437() { return Showing; }

std::string Utf8OfCodePage437(std::uint8_t byte) {
  static const std::array<std::string, 256> converted = ConvertedBytes();
  return converted[byte];
}
