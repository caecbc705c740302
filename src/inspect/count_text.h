// SPDX-License-Identifier: MIT
// Counts in the inspector's sentences, with the word in the one form or the other:
// "1 byte", "3 bytes", "2 fields differ".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline std::string Count(std::uintmax_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

inline std::string Bytes(std::uintmax_t n) { return Count(n, "byte", "bytes"); }
