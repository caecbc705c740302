// SPDX-License-Identifier: MIT
#include "rules/message_areas.h"

#include <cstddef>

#include "rules/counted_text.h"
#include "rules/little_endian.h"
#include "rules/table_store.h"

namespace {

namespace R = MessageAreaRecord;
namespace Entry = LegacyMessageAreaEntry;

static_assert(DestinationsFit(R::kFields, Entry::kFields, {}));

}  // namespace

void StoreMessageAreaEntry(std::span<const std::uint8_t, MessageAreaRecord::Size> record,
                           std::span<std::uint8_t, kMessageAreaEntrySize> entry) {
  // Rows are matched by destination name and not by position, so the record's "Groups[4]" at
  // offset 130 lands in the entry's "Groups[3]" at offset 33.
  for (const RecordField& field : R::kFields) StoreSharedRule(field, Entry::kFields, record, entry);
}
