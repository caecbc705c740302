// SPDX-License-Identifier: MIT
#include "convert/steps/message_area_step.h"

#include <cstddef>

#include "convert/message_areas.h"
#include "convert/steps/work_buffers.h"
#include "runtime/record_reader.h"
#include "runtime/write_at.h"
#include "support/counted_text.h"

namespace {

namespace R = MessageAreaRecord;

}  // namespace

void StoreMessageArea(std::size_t number,
                      std::span<const std::uint8_t, MessageAreaRecord::Size> record) {
  // Entry 2 starts at 1911 + 39 = 1950, and entry 200 at 9672, so its last byte, 9710, is also the
  // last of LegacyConfig; a number above 200 would run past the buffer.
  StoreMessageAreaEntry(
      record,
      LegacyConfigBytes().subspan(MessageAreaEntryOffset(number)).first<kMessageAreaEntrySize>());
}

namespace {

void StoreReadMessageArea(std::size_t number, std::uint8_t* record) {
  StoreMessageArea(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
}

}  // namespace

void ConvertMessageAreas() {
  ShowStatus(Joined({"Reading : ", kMessageAreaFile}));
  // Each record is converted as soon as it is read, because its buffer is released afterwards;
  // `store` must not keep the pointer.
  ReadRecordFile({.name = kMessageAreaFile,
                  .record_size = R::Size,
                  .record_count = R::Count,
                  .store = StoreReadMessageArea});
}
