// SPDX-License-Identifier: MIT
#include "harness/legacy_expectation.h"

namespace fixture {

namespace {

// Fills a NamedRecord with the values a test expects, working out each table entry's place from
// the table's start, the entry's number and a fixed entry size. ConfigOfZeroBoard makes the
// record, and the two Put functions write single entries into one. The 30 event entries of 19
// bytes end where the message area table begins: 1341 + 570 = 1911.
constexpr std::size_t kEventTable = 1341;
constexpr std::size_t kMessageAreaTable = 1911;

}  // namespace

NamedRecord ConfigOfZeroBoard(bool zero_events) {
  NamedRecord config(kLegacyConfigSize);
  config.Set("Word984", 2).Set("ConnectText986", "CONNECT 4800");
  for (const char* time :
       {"TimeText562", "TimeText568", "TimeText574", "TimeText580", "TimeText586", "TimeText592"})
    config.Set(time, "00:00");
  // An empty entry is not all zeros: its defaults hold the texts "00:00" and "01/01/00", so each
  // must be placed.
  if (zero_events)
    for (std::size_t number = 1; number <= kEventCount; ++number) PutEventEntry(config, number, {});
  return config;
}

void PutEventEntry(NamedRecord& config, std::size_t number, const EventEntry& entry) {
  std::size_t at = kEventTable + 19 * (number - 1);
  std::string label = "event entry " + std::to_string(number) + " ";
  config.PutByte(at, entry.status, label + "Status")
      .PutText(at + 1, entry.start_time_text, label + "StartTimeText")
      .PutBytes(at + 7, {entry.event_bytes.begin(), entry.event_bytes.end()}, label + "EventBytes")
      .PutText(at + 10, entry.date_text, label + "EventDateText");
}

void PutMessageAreaEntry(NamedRecord& config, std::size_t number, const MessageAreaEntry& entry) {
  // Entry 2 starts at 1950: 17 bytes for the name, 4 of area bytes and three groups of 6 make 39.
  std::size_t at = kMessageAreaTable + 39 * (number - 1);
  std::string label = "message area entry " + std::to_string(number) + " ";
  config.PutText(at, entry.name, label + "Name")
      .PutBytes(at + 17, {entry.area_bytes.begin(), entry.area_bytes.end()}, label + "AreaBytes");
  for (std::size_t g = 0; g < entry.groups.size(); ++g) {
    std::string group = label + "group " + std::to_string(g + 1);
    config.PutWord(at + 21 + 6 * g, entry.groups[g].word, group + " GroupWord")
        .PutBytes(at + 23 + 6 * g, {entry.groups[g].bytes.begin(), entry.groups[g].bytes.end()},
                  group + " GroupBytes");
  }
}

}  // namespace fixture
