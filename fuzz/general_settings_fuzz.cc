// The general settings conversion on arbitrary contents of TarvaCFG.Dat, of any
// length: the general block is stored and nothing else of LegacyConfig is touched;
// every text field keeps to its capacity with zeros after its characters; the
// bytes no rule writes stay 0 and the constants are there; and the bytes of the
// general record that are never read change nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "convert/general_settings.h"
#include "convert/legacy_layout.h"
#include "fuzz_check.h"
#include "runtime/run_buffers.h"

namespace {

struct TextField {
  std::size_t offset;
  std::size_t capacity;
  std::size_t most;  // characters that may be stored
  const char* name;
};

constexpr TextField kTextFields[] = {
    {8, 70, 40, "Text8"},
    {79, 70, 40, "Text79"},
    {150, 40, 40, "Text150"},
    {191, 40, 40, "Text191"},
    {232, 40, 40, "Text232"},
    {273, 40, 40, "Text273"},
    {314, 40, 40, "Text314"},
    {355, 66, 66, "Text355"},
    {422, 66, 66, "Text422"},
    {489, 66, 66, "Text489"},
    {634, 70, 70, "Text634"},
    {705, 60, 60, "Text705"},
    {766, 35, 35, "Text766"},
    {836, 3, 3, "Text836"},
    {842, 70, 70, "Text842"},
    {913, 70, 70, "Text913"},
    {1027, 40, 40, "Text1027"},
    {1291, 40, 40, "Text1291"},
    {986, 40, 12, "ConnectText986"},
};

constexpr std::size_t kTimeTexts[] = {562, 568, 574, 580, 586, 592};

struct Stretch {
  std::size_t first;
  std::size_t last;
};

// Legacy bytes that hold 0 in every record written.
constexpr Stretch kZeroStretches[] = {
    {1078, 1079}, {1090, 1289}, {1290, 1290}, {1332, 1335}, {1340, 1340}};

// Bytes of the general record that the conversion never reads.
constexpr Stretch kNeverRead[] = {
    {0, 2},       {7, 8},       {54, 83},     {125, 154},   {401, 482},
    {755, 1022},  {1165, 1235}, {1345, 1354}, {1367, 1376}, {1389, 1398},
    {1411, 1420}, {1399, 1400}, {1429, 1434}, {1439, 1442}, {1520, 1526},
    {1538, 1539}, {1548, 1548}, {1561, 1562}, {1566, 2083},
};

void StoreFromRecord() {
  LayCanary(LegacyConfigBytes(), kGeneralBlockOffset, kGeneralBlockOffset + kGeneralBlockSize);
  StoreGeneralBlock();
  CheckCanary(LegacyConfigBytes(), kGeneralBlockOffset, kGeneralBlockOffset + kGeneralBlockSize,
              "StoreGeneralBlock");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GeneralRecord = ObtainBuffer(kGeneralRecordSize);
  LegacyConfig = ObtainBuffer(kLegacyConfigSize);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The one read of up to 2084 bytes into the zeroed buffer.
  std::memset(GeneralRecord, 0, kGeneralRecordSize);
  std::memcpy(GeneralRecord, data, size < kGeneralRecordSize ? size : kGeneralRecordSize);
  StoreFromRecord();

  std::span<const std::uint8_t> legacy = LegacyConfigBytes();
  for (const TextField& field : kTextFields)
    CheckStoredText(legacy, field.offset, field.capacity, field.most, field.name);
  for (std::size_t offset : kTimeTexts) {
    if (legacy[offset] != 5)
      Fail("TimeText%zu: length byte %u, not 5", offset, unsigned{legacy[offset]});
  }
  for (const Stretch& zero : kZeroStretches)
    for (std::size_t offset = zero.first; offset <= zero.last; ++offset)
      if (legacy[offset] != 0) Fail("offset %zu is 0x%02X, not 0", offset, legacy[offset]);
  if (legacy[984] != 2 || legacy[985] != 0)
    Fail("Word984 is %02X %02X, not 02 00", legacy[984], legacy[985]);
  if (std::memcmp(&legacy[986],
                  "\x0c"
                  "CONNECT 4800",
                  13) != 0)
    Fail("ConnectText986 changed");
  if (legacy[804] > 1) Fail("Flag804 is %u, neither 0 nor 1", unsigned{legacy[804]});

  // The same record with every never-read byte changed gives the same block.
  std::vector<std::uint8_t> block(legacy.begin(), legacy.begin() + kGeneralBlockSize);
  for (const Stretch& unread : kNeverRead)
    for (std::size_t offset = unread.first; offset <= unread.last; ++offset)
      GeneralRecord[offset] = static_cast<std::uint8_t>(~GeneralRecord[offset]);
  StoreFromRecord();
  for (std::size_t offset = 0; offset < kGeneralBlockSize; ++offset)
    if (LegacyConfig[offset] != block[offset])
      Fail(
          "a never-read byte of the general record changed legacy offset %zu: 0x%02X, then "
          "0x%02X",
          offset, block[offset], LegacyConfig[offset]);
  return 0;
}
