// SPDX-License-Identifier: MIT
// The text output of a file, the same on every host: characters gather in the
// file's own buffer and go out through DosWrite a block at a time, so the lines of
// a list cost one write per block and take no memory from the heap.
#include <cstring>

#include "host/dos_file.h"

DosError DosWriteText(DosFile& file, std::string_view text) {
  while (!text.empty()) {
    if (file.text_held == file.text_buffer.size())
      if (DosError error = DosFlushText(file)) return error;
    std::size_t room = file.text_buffer.size() - file.text_held;
    std::size_t part = text.size() < room ? text.size() : room;
    std::memcpy(file.text_buffer.data() + file.text_held, text.data(), part);
    file.text_held += part;
    text.remove_prefix(part);
  }
  return kDosOk;
}

DosError DosFlushText(DosFile& file) {
  std::size_t held = file.text_held;
  file.text_held = 0;
  return DosWrite(file,
                  std::span(reinterpret_cast<const std::uint8_t*>(file.text_buffer.data()), held));
}
