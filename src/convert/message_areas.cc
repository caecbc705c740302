/*
 * Turns 148-byte message area records into 39-byte legacy entries by walking a table of fields.
 * ConvertMessageAreas gives the record reader StoreReadMessageArea as its store function. From
 * there a record passes to StoreMessageArea, which picks the entry by number, and on to
 * StoreMessageAreaEntry, which fills it.
 */
#include "convert/message_areas.h"

#include <cstddef>

#include "convert/table_store.h"
#include "convert/work_buffers.h"
#include "runtime/record_reader.h"
#include "runtime/write_at.h"
#include "support/counted_text.h"
#include "support/little_endian.h"

namespace {

namespace R = MessageAreaRecord;
namespace E = LegacyMessageAreaEntry;

static_assert(DestinationsFit(R::kFields, E::kFields, {}));

}  // namespace

void StoreMessageAreaEntry(std::span<const std::uint8_t, MessageAreaRecord::Size> record,
                           std::span<std::uint8_t, kMessageAreaEntrySize> entry) {
  for (const RecordField& field : R::kFields) StoreSharedRule(field, E::kFields, record, entry);
}

void StoreMessageArea(std::size_t number,
                      std::span<const std::uint8_t, MessageAreaRecord::Size> record) {
  StoreMessageAreaEntry(
      record,
      LegacyConfigBytes().subspan(MessageAreaEntryOffset(number)).first<kMessageAreaEntrySize>());
}

namespace {

// Restores the fixed length that a raw pointer loses; `record` must point at R::Size (148)
// readable bytes, as the span cannot check this.
void StoreReadMessageArea(std::size_t number, std::uint8_t* record) {
  StoreMessageArea(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
}

}  // namespace

void ConvertMessageAreas() {
  WriteAt(2, 24, Joined({"Reading : ", kMessageAreaFile}));
  ReadRecordFile({.name = kMessageAreaFile,
                  .record_size = R::Size,
                  .record_count = R::Count,
                  .store = StoreReadMessageArea});
}
