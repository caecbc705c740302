// SPDX-License-Identifier: MIT
#include "run/message_area_step.h"

#include <cstddef>

#include "rules/counted_text.h"
#include "rules/message_areas.h"
#include "run/record_reader.h"
#include "run/work_buffers.h"
#include "run/write_at.h"

namespace {

namespace R = MessageAreaRecord;

}  // namespace

// Passes each message area record from the record reader's callback into its own fixed-size slot
// of the shared LegacyConfig buffer, which must be obtained before the step runs.
void StoreMessageArea(std::size_t number,
                      std::span<const std::uint8_t, MessageAreaRecord::Size> record) {
  StoreMessageAreaEntry(
      record,
      LegacyConfigBytes().subspan(MessageAreaEntryOffset(number)).first<kMessageAreaEntrySize>());
}

namespace {

// Gives the reader's bare pointer its length back; this holds only because ConvertMessageAreas
// requests records of R::Size bytes.
void StoreReadMessageArea(std::size_t number, std::uint8_t* record) {
  StoreMessageArea(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
}

}  // namespace

void ConvertMessageAreas() {
  ShowStatus(Joined({"Reading : ", kMessageAreaFile}));
  ReadRecordFile({.name = kMessageAreaFile,
                  .record_size = R::Size,
                  .record_count = R::Count,
                  .store = StoreReadMessageArea});
}
