#include "inspect/json_text.h"

#include <cstdio>

#include "inspect/code_page_437.h"
#include "inspect/utf8_sequence.h"

namespace {

std::string Escaped(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04x", c);
  return text;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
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
    } else {
      json.append(text.substr(i, length));
      i += length;
    }
  }
  return json + "\"";
}

std::string JsonCodePage437(std::span<const std::uint8_t> bytes) {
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
  return JsonString(text);
}

std::string JsonHex(std::span<const std::uint8_t> bytes) {
  std::string hex;
  for (std::uint8_t byte : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return "\"" + hex + "\"";
}

std::string JsonNumber(std::int64_t value) { return std::to_string(value); }

std::string JsonObject(const std::vector<std::pair<std::string_view, std::string>>& members) {
  std::string json = "{";
  for (const auto& [name, value] : members) {
    if (json.size() > 1) json += ",";
    json += JsonString(name) + ":" + value;
  }
  return json + "}";
}

std::string JsonArray(const std::vector<std::string>& elements) {
  std::string json = "[";
  for (const std::string& element : elements) {
    if (json.size() > 1) json += ",";
    json += element;
  }
  return json + "]";
}
