// SPDX-License-Identifier: MIT
#include "inspect/name_text.h"

#include <cstdint>
#include <cstdio>

#include "inspect/code_page_437.h"
#include "inspect/json_writer.h"
#include "inspect/terminal_characters.h"
#include "inspect/utf8_sequence.h"

namespace {

void AppendEscaped(std::string& text, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  text += escaped;
}

bool IsC0OrDelete(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The length of the UTF-8 sequence of an unseen control that starts `text`, 0
// when none does.
std::size_t UnseenControlLength(std::string_view text) {
  std::size_t length = Utf8SequenceLength(text);
  return length > 1 && IsUnseenControl(CodePointOf(text, length)) ? length : 0;
}

// The bytes of a locale that is not UTF-8: the C1 controls are single bytes. The
// UTF-8 of an unseen control is escaped as well, since a terminal that takes UTF-8
// acts on it whatever the locale says (of them only U+FEFF has no byte of the C1
// range to be escaped for).
std::string ShownBytes(std::string_view name) {
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    auto byte = static_cast<unsigned char>(name[i]);
    std::size_t unseen = UnseenControlLength(name.substr(i));
    if (unseen == 0 && !IsC0OrDelete(byte) && !(byte >= 0x80 && byte < 0xA0)) {
      shown += name[i++];
      continue;
    }
    std::size_t escaped = unseen == 0 ? 1 : unseen;
    for (std::size_t k = 0; k < escaped; ++k)
      AppendEscaped(shown, static_cast<unsigned char>(name[i + k]));
    i += escaped;
  }
  return shown;
}

// UTF-8: sequences pass whole, except the two-byte ones of U+0080 .. U+009F and
// those of the unseen controls; a byte of no sequence is escaped on its own.
std::string ShownUtf8(std::string_view name) {
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t length = Utf8SequenceLength(name.substr(i));
    auto byte = static_cast<unsigned char>(name[i]);
    bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0;
    if (length == 0 || c1 || IsC0OrDelete(byte) || UnseenControlLength(name.substr(i)) != 0) {
      std::size_t escaped = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < escaped; ++k)
        AppendEscaped(shown, static_cast<unsigned char>(name[i + k]));
      i += escaped;
    } else {
      shown.append(name.substr(i, length));
      i += length;
    }
  }
  return shown;
}

}  // namespace

std::string ShownName(std::string_view name) {
  return ShowsCodePage437() ? ShownUtf8(name) : ShownBytes(name);
}

void WriteName(JsonWriter& json, std::string_view member, std::string_view hex_member,
               std::string_view name) {
  json.Member(member).String(name);
  if (!IsUtf8(name)) {
    std::vector<std::uint8_t> bytes(name.begin(), name.end());
    json.Member(hex_member).Hex(bytes);
  }
}
