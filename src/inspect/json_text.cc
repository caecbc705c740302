// SPDX-License-Identifier: MIT
#include "inspect/json_text.h"

#include <charconv>
#include <cstdio>

#include "inspect/code_page_437.h"
#include "inspect/terminal_characters.h"
#include "inspect/utf8_sequence.h"

namespace {

// A character of the Basic Multilingual Plane as a \u escape.
std::string Escaped(std::uint32_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(code));
  return text;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Whether `text` goes into a JSON string as it is: printable ASCII, no quote and
// no backslash. Most texts are, member names always.
bool IsPlain(std::string_view text) {
  for (char c : text)
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  return true;
}

}  // namespace

void AppendJsonString(std::string& json, std::string_view text) {
  json.reserve(json.size() + text.size() + 2);
  json += '"';
  if (IsPlain(text)) {
    json.append(text);
    json += '"';
    return;
  }
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) {
      // A file name need not be UTF-8; what is not becomes U+FFFD.
      json += kReplacement;
      ++i;
    } else if (byte == '"' || byte == '\\') {
      json += '\\';
      json += text[i++];
    } else if (byte < 0x20 || byte == 0x7F) {
      json += Escaped(byte);
      ++i;
    } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      // U+0080 .. U+009F, the C1 controls, which a terminal showing the document
      // would act on.
      json += Escaped(static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else if (length > 1 && IsUnseenControl(CodePointOf(text.substr(i), length))) {
      // A bidirectional control, a zero-width character or a line separator, which
      // would change how a terminal shows the document; the string is the same.
      json += Escaped(CodePointOf(text.substr(i), length));
      i += length;
    } else {
      json.append(text.substr(i, length));
      i += length;
    }
  }
  json += '"';
}

void AppendJsonCodePage437(std::string& json, std::span<const std::uint8_t> bytes) {
  // Most board texts are plain ASCII, which needs neither decoding nor escapes.
  bool plain = true;
  for (std::uint8_t byte : bytes)
    if (byte < 0x20 || byte > 0x7E || byte == '"' || byte == '\\') plain = false;
  if (plain) {
    json += '"';
    json.append(bytes.begin(), bytes.end());
    json += '"';
    return;
  }
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (byte < 0x80) {
      text += static_cast<char>(byte);
      continue;
    }
    std::string utf8 = Utf8OfCodePage437(byte);
    // Without a converter the character is replaced, so the string stays UTF-8.
    text += utf8.empty() ? kReplacement : utf8;
  }
  AppendJsonString(json, text);
}

void AppendJsonHex(std::string& hex, std::span<const std::uint8_t> bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  hex.reserve(hex.size() + 2 * bytes.size() + 2);
  hex += '"';
  for (std::uint8_t byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  hex += '"';
}

void AppendJsonNumber(std::string& json, std::int64_t value) {
  char digits[24];
  json.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendJsonCount(std::string& json, std::uintmax_t value) {
  char digits[24];
  json.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}
