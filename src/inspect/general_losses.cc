// SPDX-License-Identifier: MIT
#include "inspect/general_losses.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "inspect/field_text.h"
#include "inspect/time_date_losses.h"
#include "rules/counted_text.h"
#include "rules/general_settings.h"
#include "rules/legacy_layout.h"
#include "rules/little_endian.h"

void GeneralSettingsLosses(std::span<const std::uint8_t> general, LossList& losses) {
  std::array<std::uint8_t, kGeneralBlockSize> block{};
  StoreGeneralFields(general, block);

  // What the rules read, and the characters of each text as far as its length byte
  // and its room go: those a cut leaves behind are reported with the text, not as
  // bytes never read.
  ReadStretches accounted;
  for (const GeneralRule& r : GeneralRules()) {
    if (SourceSize(r) == 0) continue;
    accounted.Add(SourceStart(r), SourceSize(r));
    std::size_t stored = CharactersStored(r);
    if (stored == 0) continue;
    std::size_t length = GetByte(general, r.source);
    std::size_t room = SourceTextRoom(r);
    accounted.Add(r.source + 1, std::min(length, room));
    // A length byte beyond the text's own room still loses nothing when the legacy
    // field takes every character it counts (Text1236 of 59 or 60 into Text705).
    if (length <= stored) continue;
    bool overfull = length > room;
    losses.Add({overfull ? "text-over-capacity" : "text-cut", 0, r.source, SourceFieldName(r),
                overfull ? "length byte above the field's capacity of " + std::to_string(room)
                         : "cut to " + std::to_string(stored) + " characters",
                TextAt(general, r.source, room, overfull ? TextLimit::kCapacity : TextLimit::kRead),
                LegacyFieldName(r), TextAt(block, r.legacy, r.count, TextLimit::kCapacity),
                static_cast<std::int64_t>(overfull ? room : stored)});
  }
  // A time of day kept as "hh:mm" text.
  for (const GeneralRule& r : GeneralRules()) {
    if (r.kind != GeneralRuleKind::kTimeAsText) continue;
    CountedText kept = ReadText(block, r.legacy, r.count);
    if (auto change = TimeChange(GetLong(general, r.source), kept))
      losses.Add({change->code, 0, r.source, SourceFieldName(r), change->what,
                  TimeOfDayAt(general, r.source), LegacyFieldName(r),
                  TextAt(block, r.legacy, r.count, TextLimit::kCapacity), std::nullopt,
                  change->reads_as});
  }
  // A byte kept as a flag keeps only whether it is 0.
  for (const GeneralRule& r : GeneralRules())
    if (r.kind == GeneralRuleKind::kFlag && GetByte(block, r.legacy) != GetByte(general, r.source))
      losses.Add({"flag-only", 0, r.source, SourceFieldName(r),
                  "Config.Bbs keeps only whether it is 0", NumberValue(GetByte(general, r.source)),
                  LegacyFieldName(r), NumberValue(GetByte(block, r.legacy))});
  losses.NeverRead(general, 0, 0, accounted);
}
