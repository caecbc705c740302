// SPDX-License-Identifier: MIT
// Writes the seed corpus of each fuzz target into DIRECTORY/<target>/, made from the
// test suite's board fixtures: the every-field board's files whole, cut short and run
// long, and the pictures of the time and date text with their times and days.
//
//   make_fuzz_seeds DIRECTORY
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/board_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Set once in main before the first Seed call; while it is empty, the target directories would
// land in the current directory.
std::filesystem::path root;

// Creating the directories succeeds when they already exist, so several seeds can share one
// target.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(root / target);
  fixture::WriteFile(root / target / name, bytes);
}

// The bytes are taken by value, so the caller's file stays whole for later seeds. A size beyond
// the end would pad with zeros instead of cutting.
Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes Joined(const std::vector<Bytes>& parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Low byte first, as the conversion target reads its lengths: 1000 (0x03E8) gives E8 03. Only the
// low 16 bits are kept, so a file must stay below 65536 bytes for its length to be right.
Bytes Word(std::size_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

// The input of the time and date target: routine, value, picture.
Bytes Picture(int routine, std::int64_t value, const std::string& picture) {
  Bytes bytes{static_cast<std::uint8_t>(routine)};
  // The low 48 bits, lowest byte first: 34200 (0x8598) gives 98 85 00 00 00 00, and -1 gives six
  // FF bytes.
  for (int i = 0; i < 6; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  // One length byte, so a picture may have at most 255 characters.
  bytes.push_back(static_cast<std::uint8_t>(picture.size()));
  bytes.insert(bytes.end(), picture.begin(), picture.end());
  return bytes;
}

// The input of the conversion target: the four lengths, then the four files.
Bytes Board(const Bytes& general, const Bytes& messages, const Bytes& events, const Bytes& files) {
  // The order must be that of the target's kInputs, for the lengths and for the contents, or a
  // converter gets another one's file.
  return Joined({Word(general.size()), Word(messages.size()), Word(events.size()),
                 Word(files.size()), general, messages, events, files});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_fuzz_seeds DIRECTORY\n", stderr);
    return 64;
  }
  root = argv[1];
  const fixture::Board board = fixture::EveryFieldBoard();
  const Bytes general = board.general.bytes;
  const Bytes messages = fixture::FileOf(board.message_areas);
  const Bytes events = fixture::FileOf(board.events);
  const Bytes files = fixture::FileOf(board.file_areas);
  const Bytes few_messages = fixture::FileOf(board.message_areas, board.message_areas.size());
  const Bytes few_events = fixture::FileOf(board.events, board.events.size());
  const Bytes few_files = fixture::FileOf(board.file_areas, board.file_areas.size());

  Seed("general_settings_fuzz", "sample", general);
  Seed("general_settings_fuzz", "first-1000", Cut(general, 1000));
  Seed("general_settings_fuzz", "empty", {});
  // With no input at all, the target converts a record of zeros.
  Seed("general_settings_fuzz", "run-long", Joined({general, Bytes(16, 0xFF)}));

  Seed("message_areas_fuzz", "sample", messages);
  Seed("message_areas_fuzz", "three-records", few_messages);
  Seed("message_areas_fuzz", "cut-in-record-4", Joined({few_messages, Bytes(10, 'N')}));

  Seed("events_fuzz", "sample", events);
  Seed("events_fuzz", "four-records", few_events);
  // An event record has 19 bytes, so 30 bytes hold the first record and 11 bytes of the second.
  Seed("events_fuzz", "cut-in-record-2", Cut(few_events, 30));

  Seed("file_area_list_fuzz", "sample", files);
  Seed("file_area_list_fuzz", "five-records", few_files);
  // "Up" is too short a name to get a line, yet its 16-character path and 4-digit number still set
  // the column widths. The first line is therefore C:\FILES, 14 spaces, 5, three spaces and
  // My_Files.
  Seed("file_area_list_fuzz", "worked-example",
       fixture::FileOf(std::vector<fixture::FileArea>{{"My Files", "C:\\FILES\\", 5},
                                                      {"Up", "D:\\VERYLONGPATH\\", 1234},
                                                      {"New Uploads", "C:\\UP", 10}},
                       3));

  struct PictureSeed {
    const char* name;
    int routine;
    std::int64_t value;
    const char* picture;
  };
  // The value of date-parts packs three 16-bit numbers, 10, 7 and 94, from the lowest up. The 94
  // is widened first because shifting an int by 32 is undefined.
  const PictureSeed pictures[] = {
      {"time-hh-mm", 0, 34200, "hh:mm"},
      {"time-none", 0, -1, "hh:mm:ss te"},
      {"time-upper", 0, 0, "HH:MM"},
      {"time-am-pm", 0, 46800, "Hh:mm te"},
      {"time-two-markers", 0, 50400, "hh:mm tt"},
      {"time-past-a-day", 0, 90000, "hh:mm"},
      {"date-short", 1, 144096, "mm/dd/yy"},
      {"date-names", 1, 144096, "nnn dd, yyyy wwwwwwwww"},
      {"date-none", 1, -1, "Www MM/DD/YYYY"},
      {"date-runs", 1, 876582, "MM/dd mm yyyyy"},
      {"date-parts", 2, 10 | (7 << 16) | (std::int64_t{94} << 32), "dd/mm/yy NNN www"},
  };
  for (const PictureSeed& p : pictures)
    Seed("time_date_text_fuzz", p.name, Picture(p.routine, p.value, p.picture));

  Seed("conversion_fuzz", "sample", Board(general, messages, events, files));
  Seed("conversion_fuzz", "short-files",
       Board(Cut(general, 1000), few_messages, few_events, few_files));
  // This is just the eight length bytes, all zero: the smallest input that the target does not
  // turn away.
  Seed("conversion_fuzz", "empty-files", Board({}, {}, {}, {}));
  return 0;
}
