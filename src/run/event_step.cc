// SPDX-License-Identifier: MIT
#include "run/event_step.h"

#include <cstddef>

#include "rules/counted_text.h"
#include "rules/events.h"
#include "run/record_reader.h"
#include "run/work_buffers.h"
#include "run/write_at.h"

namespace {

namespace R = EventRecord;

}  // namespace

void StoreEvent(std::size_t number, std::span<const std::uint8_t, EventRecord::Size> record) {
  // The span is narrowed to one entry's bytes, so `number` alone decides which entry is written.
  StoreEventEntry(record,
                  LegacyConfigBytes().subspan(EventEntryOffset(number)).first<kEventEntrySize>());
}

namespace {

void StoreReadEvent(std::size_t number, std::uint8_t* record) {
  // The fixed extent is taken on trust from a bare pointer; it holds because ConvertEvents asks
  // ReadRecordFile for records of R::Size bytes.
  StoreEvent(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
}

}  // namespace

void ConvertEvents() {
  ShowStatus(Joined({"Reading : ", kEventFile}));
  // Entries are stored as the records arrive, through the callback, with no pass afterwards.
  ReadRecordFile({.name = kEventFile,
                  .record_size = R::Size,
                  .record_count = R::Count,
                  .store = StoreReadEvent});
}
