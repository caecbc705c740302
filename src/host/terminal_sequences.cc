// SPDX-License-Identifier: MIT
// The consoles' sequences, the same on every host that draws on a terminal.
#include "host/terminal_sequences.h"

#include <array>
#include <cstring>

namespace {

// 0 to 7 are the normal colours in DOS order (black, blue, green, cyan, red,
// magenta, brown, light grey), 8 to 15 the bright ones; ECMA-48 orders red, green,
// blue the other way round.
int SgrOf(std::uint8_t colour, int normal_base, int bright_base) {
  static constexpr std::array<int, 8> kEcmaOrder = {0, 4, 2, 6, 1, 5, 3, 7};
  int base = (colour & 8) ? bright_base : normal_base;
  return base + kEcmaOrder[colour & 7];
}

// Terminal types that erase in the current background colour, each with the types
// named after it ("xterm-256color" after "xterm"); the first entry that names a type
// decides. The old colour xterm's own entry is the exception of its family. GNU
// screen and tmux erase in the terminal's own colours unless their type says "bce".
struct EraseRow {
  std::string_view type;
  bool erases_in_current_colours;
};

constexpr EraseRow kEraseRows[] = {
    {"xterm-color", false}, {"xterm", true},      {"linux", true},
    {"rxvt", true},         {"screen-bce", true}, {"screen-256color-bce", true},
    {"putty", true},        {"vte", true},        {"gnome", true},
    {"konsole", true},      {"alacritty", true},  {"foot", true},
    {"st", true},           {"Eterm", true},
};

bool NamesType(std::string_view family, std::string_view term) {
  if (!term.starts_with(family)) return false;
  return term.size() == family.size() || term[family.size()] == '-';
}

}  // namespace

bool ErasesInCurrentColours(std::string_view term) {
  for (const EraseRow& row : kEraseRows)
    if (NamesType(row.type, term)) return row.erases_in_current_colours;
  return false;
}

bool ColoursRefused(const char* no_color) { return no_color != nullptr && no_color[0] != '\0'; }

int ForegroundSgrOf(std::uint8_t colour) { return SgrOf(colour, 30, 90); }

int BackgroundSgrOf(std::uint8_t colour) { return SgrOf(colour, 40, 100); }

void ShortSequence::Append(std::string_view text) {
  for (char c : text)
    if (length_ < sizeof bytes_) bytes_[length_++] = c;
}

void ShortSequence::AppendNumber(unsigned value) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) Append(std::string_view(&digits[--count], 1));
}

ShortSequence SgrSequence(int parameter) {
  ShortSequence sequence;
  sequence.Append("\x1b[");
  sequence.AppendNumber(static_cast<unsigned>(parameter));
  sequence.Append("m");
  return sequence;
}

ShortSequence CursorPositionSequence(unsigned column, unsigned row) {
  ShortSequence sequence;
  sequence.Append("\x1b[");
  sequence.AppendNumber(row);
  sequence.Append(";");
  sequence.AppendNumber(column);
  sequence.Append("H");
  return sequence;
}

DosError WriteBlankLayout(DosError (*write_all)(std::string_view bytes)) {
  for (unsigned row = 1; row <= kLayoutRows; ++row)
    if (DosError error = WriteJoined(CursorPositionSequence(1, row).view(), kBlankRow, write_all))
      return error;
  return write_all("\x1b[H");
}

DosError WriteJoined(std::string_view first, std::string_view second,
                     DosError (*write_all)(std::string_view bytes)) {
  char joined[512];
  if (first.size() + second.size() > sizeof joined) {
    if (DosError error = write_all(first)) return error;
    return write_all(second);
  }
  if (!first.empty()) std::memcpy(joined, first.data(), first.size());
  if (!second.empty()) std::memcpy(joined + first.size(), second.data(), second.size());
  return write_all(std::string_view(joined, first.size() + second.size()));
}

void HeldSequences::Hold(std::string_view sequence, DosError (*write_all)(std::string_view bytes)) {
  if (length_ + sequence.size() > sizeof bytes_) (void)Send("", write_all);
  if (sequence.size() > sizeof bytes_) {
    (void)write_all(sequence);
    return;
  }
  std::memcpy(bytes_ + length_, sequence.data(), sequence.size());
  length_ += sequence.size();
}

DosError HeldSequences::Send(std::string_view bytes,
                             DosError (*write_all)(std::string_view bytes)) {
  std::string_view held(bytes_, length_);
  length_ = 0;
  return WriteJoined(held, bytes, write_all);
}
