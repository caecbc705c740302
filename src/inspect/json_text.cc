#include "inspect/json_text.h"

#include <cstdio>

#include "inspect/code_page_437.h"

namespace {

std::string Escaped(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04x", c);
  return text;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      json += Escaped(byte);
    } else {
      json += c;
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
    text += utf8.empty() ? "\xEF\xBF\xBD" : utf8;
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
