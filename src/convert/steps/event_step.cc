// SPDX-License-Identifier: MIT
#include "convert/steps/event_step.h"

#include <cstddef>

#include "convert/events.h"
#include "convert/steps/work_buffers.h"
#include "runtime/record_reader.h"
#include "runtime/write_at.h"
#include "support/counted_text.h"

namespace {

namespace R = EventRecord;

}  // namespace

void StoreEvent(std::size_t number, std::span<const std::uint8_t, EventRecord::Size> record) {
  // Numbers count from 1: entry 1 starts at 1341 and entry 30 at 1892, ending at 1910. Number 31
  // would land on the first message area entry, and 0 would wrap back to 1322, inside the general
  // block.
  StoreEventEntry(record,
                  LegacyConfigBytes().subspan(EventEntryOffset(number)).first<kEventEntrySize>());
}

namespace {

void StoreReadEvent(std::size_t number, std::uint8_t* record) {
  // The reader passes a bare pointer, so the length is restored here and must match `record_size`
  // below.
  StoreEvent(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
}

}  // namespace

void ConvertEvents() {
  ShowStatus(Joined({"Reading : ", kEventFile}));
  ReadRecordFile({.name = kEventFile,
                  .record_size = R::Size,
                  .record_count = R::Count,
                  .store = StoreReadEvent});
}
