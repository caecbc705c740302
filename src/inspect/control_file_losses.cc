// SPDX-License-Identifier: MIT
#include "inspect/control_file_losses.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "inspect/field_text.h"
#include "rules/counted_text.h"
#include "rules/file_area_list.h"
#include "rules/little_endian.h"

namespace R = FileAreaRecord;

namespace {

// Reports what a file area record loses or disturbs when it is listed in the control file.
// ControlFileLosses first splits on whether the area is listed: an unlisted one is checked only
// for an overlong path, a listed one for spaces in its name and then for control bytes in name and
// path. The findings are appended to the caller's LossList, and the record itself is only read.
constexpr char kSpace = ' ';

bool IsControl(char c) {
  // Where char is signed, 0x82 would be -126 and pass as below 0x20; the cast keeps such bytes out
  // of the control range.
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool BreaksTheLine(char c) { return c == '\r' || c == '\n'; }

std::string ByteName(char c) {
  if (c == '\r') return "CR";
  if (c == '\n') return "LF";
  char name[8];
  std::snprintf(name, sizeof name, "\\x%02X", static_cast<unsigned char>(c));
  return name;
}

// Adds at most one loss per field, however many control bytes it holds. A CR or LF is named in
// preference to an earlier control byte, as breaking the line is the graver effect: for 0x07
// followed by CR, the loss names CR.
void ControlByteLoss(std::span<const std::uint8_t, R::Size> record, std::size_t offset,
                     const char* field, std::size_t at, std::size_t number, LossList& losses) {
  CountedText text = ReadText(record, offset, R::TextCapacity);
  std::string_view chars = ViewOf(text);
  auto control = std::find_if(chars.begin(), chars.end(), IsControl);
  if (control == chars.end()) return;
  auto line_end = std::find_if(chars.begin(), chars.end(), BreaksTheLine);
  bool breaks = line_end != chars.end();
  char shown = breaks ? *line_end : *control;
  losses.Add({"control-byte", number, at + offset, field,
              "holds the control byte " + ByteName(shown) + ", which " +
                  (breaks ? "breaks its line of " : "shifts the columns of its line in ") +
                  kControlFile,
              TextAt(record, offset, R::TextCapacity, TextLimit::kCapacity), kControlFile,
              CountedTextValue(text)});
}

}  // namespace

// The first byte of Name and Path is the length, so a text of length 0 counts as empty whatever
// bytes follow it.
bool AreaHoldsSomething(std::span<const std::uint8_t, R::Size> record) {
  return GetByte(record, R::Name) != 0 || GetByte(record, R::Path) != 0 ||
         GetWord(record, R::ListedNumber) != 0;
}

void ControlFileLosses(std::span<const std::uint8_t, R::Size> record, std::size_t at,
                       std::size_t number, LossList& losses) {
  if (!IsListedFileArea(record)) {
    // A length byte equal to the capacity still fits; only a greater one is reported.
    if (GetByte(record, R::Path) > R::TextCapacity)
      losses.Add({"text-over-capacity", number, at + R::Path, "Path",
                  "length byte above the field's capacity of " + std::to_string(R::TextCapacity) +
                      "; the area is not listed, yet its path widens the first column of " +
                      kControlFile,
                  TextAt(record, R::Path, R::TextCapacity, TextLimit::kCapacity), "", std::nullopt,
                  R::TextCapacity});
    return;
  }
  CountedText name = ReadText(record, R::Name, R::TextCapacity);
  std::string_view chars = ViewOf(name);
  if (std::find(chars.begin(), chars.end(), kSpace) != chars.end()) {
    CountedText listed = ListedName(name);
    losses.Add({"name-space", number, at + R::Name, "Name",
                std::string("spaces become ") + kSpaceWrittenAs + ", which cannot be told from a " +
                    kSpaceWrittenAs,
                TextAt(record, R::Name, R::TextCapacity, TextLimit::kCapacity), kControlFile,
                CountedTextValue(listed)});
  }
  // These checks are independent of the one for spaces, so one name can give two losses.
  ControlByteLoss(record, R::Name, "Name", at, number, losses);
  ControlByteLoss(record, R::Path, "Path", at, number, losses);
}
