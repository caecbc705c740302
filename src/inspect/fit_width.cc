// SPDX-License-Identifier: MIT
#include "inspect/fit_width.h"

#include "inspect/code_page_437.h"

// Fits UTF-8 text to a number of columns, counting each character as one column. One path cuts
// each line and marks the cut; the other breaks a line at blanks and cuts only what still does not
// fit. Both take the width as an argument, and a width of 0 or less turns fitting off.
int OutputWidth = 0;

namespace {

bool StartsACharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The bytes of the first `columns` characters of `line`.
std::size_t BytesOf(std::string_view line, std::size_t columns) {
  std::size_t seen = 0;
  // Returns at the start of the first character beyond `columns`, so no sequence is split: for
  // "aéb" and 2 columns, byte 3.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (StartsACharacter(line[i]) && seen++ == columns) return i;
  return line.size();
}

std::string Cut(std::string_view line, std::size_t width) {
  if (ColumnsOf(line) <= width) return std::string(line);
  if (width == 0) return "";
  return std::string(line.substr(0, BytesOf(line, width - 1))) +
         (ShowsCodePage437() ? "\xE2\x80\xA6" : ">");
}

}  // namespace

std::size_t ColumnsOf(std::string_view line) {
  std::size_t columns = 0;
  for (char c : line) columns += StartsACharacter(c);
  return columns;
}

std::string CutToWidth(std::string_view text, int width) {
  if (width <= 0) return std::string(text);
  std::string out;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    out += Cut(line, static_cast<std::size_t>(width));
    if (end == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

std::string WrapToWidth(std::string_view line, int width, std::size_t indent) {
  if (width <= 0) return std::string(line) + "\n";
  auto room = static_cast<std::size_t>(width);
  std::string out;
  std::string current;
  std::size_t lead = 0;  // the blanks that begin the current line
  while (!line.empty()) {
    // Searching from 1 keeps a leading blank with its word and makes every pass consume at least
    // one byte.
    std::size_t blank = line.find(' ', 1);
    std::string_view word = line.substr(0, blank);
    // At width 5, "ab" and " cde" need 6 columns, so "cde" starts a new line.
    if (!current.empty() && ColumnsOf(current) + ColumnsOf(word) > room) {
      out += Cut(current, room) + "\n";
      current = std::string(indent, ' ');
      lead = indent;
      while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    }
    current += word;
    line.remove_prefix(blank == std::string_view::npos ? line.size() : blank);
  }
  // Drops a last line holding only its indent, yet gives empty input one line end.
  if (current.size() > lead || out.empty()) out += Cut(current, room) + "\n";
  return out;
}
