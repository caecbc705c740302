// SPDX-License-Identifier: MIT
// What Config.Bbs is expected to hold, as a NamedRecord whose entries are labelled
// by table, entry number and field, so that a difference names the field.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "harness/board_fixture.h"

namespace fixture {

// Config.Bbs for a board whose TarvaCFG.Dat and MsgCFG.Dat hold only zeros: the
// constants of the general block, its six time texts "00:00", and zeros elsewhere;
// with `zero_events`, also the 30 event entries that zero event records give.
NamedRecord ConfigOfZeroBoard(bool zero_events);

struct EventEntry {
  std::uint8_t status = 0;
  std::string start_time_text = "00:00";
  std::array<std::uint8_t, 3> event_bytes{};
  std::string date_text = "01/01/00";  // day 0, the date of a zero record
};

struct MessageAreaEntry {
  std::string name;  // as stored, at most 16 characters
  std::array<std::uint8_t, 4> area_bytes{};
  std::array<AreaGroup, 3> groups{};
};

// Places entry `number` (from 1) of the event or message area table.
void PutEventEntry(NamedRecord& config, std::size_t number, const EventEntry& entry);
void PutMessageAreaEntry(NamedRecord& config, std::size_t number, const MessageAreaEntry& entry);

}  // namespace fixture
