// SPDX-License-Identifier: MIT
// The general settings conversion on arbitrary contents of TarvaCFG.Dat, of any
// length: the general block is stored and nothing else of LegacyConfig is touched;
// every text field keeps to its capacity with zeros after its characters; the
// bytes no rule writes stay 0 and the constants are there; and the bytes of the
// general record that are never read change nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "rules/general_settings.h"
#include "rules/legacy_layout.h"
#include "rules/little_endian.h"
#include "run/buffers.h"
#include "run/general_settings_step.h"
#include "run/work_buffers.h"

namespace {

using enum GeneralRuleKind;

// The most characters a text rule stores: its capacity, 40 for the two texts cut
// to 40, and the constant's own length.
std::size_t MostStored(const GeneralRule& r) {
  if (r.kind == kFirst40) return kFirstCharacters;
  if (r.kind == kConstantText) return r.constant_text.size();
  return r.count;
}

// Whether the conversion reads byte `offset` of the general record, by the bytes
// each rule says it reads.
std::vector<bool> BytesRead() {
  std::vector<bool> read(kGeneralRecordSize, false);
  for (const GeneralRule& r : GeneralRules())
    for (std::size_t i = 0; i < SourceSize(r); ++i) read[SourceStart(r) + i] = true;
  return read;
}

void StoreFromRecord() {
  LayCanary(LegacyConfigBytes(), kGeneralBlockOffset, kGeneralBlockOffset + kGeneralBlockSize);
  StoreGeneralBlock();
  CheckCanary(LegacyConfigBytes(), kGeneralBlockOffset, kGeneralBlockOffset + kGeneralBlockSize,
              "StoreGeneralBlock");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GeneralRecord = ObtainBuffer(kGeneralRecordSize);
  LegacyConfig = ObtainBuffer(kLegacyRecordSize);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The one read of up to 2084 bytes into the zeroed buffer.
  std::memset(GeneralRecord, 0, kGeneralRecordSize);
  std::memcpy(GeneralRecord, data, size < kGeneralRecordSize ? size : kGeneralRecordSize);
  StoreFromRecord();

  std::span<const std::uint8_t> legacy = LegacyConfigBytes();
  for (const GeneralRule& r : GeneralRules()) {
    const std::string name = LegacyFieldName(r);
    switch (r.kind) {
      case kText:
      case kFirst40:
        CheckStoredText(legacy, r.legacy, r.count, MostStored(r), name.c_str());
        break;
      case kConstantText:
        CheckStoredText(legacy, r.legacy, r.count, MostStored(r), name.c_str());
        if (std::string_view(reinterpret_cast<const char*>(&legacy[r.legacy + 1]),
                             legacy[r.legacy]) != r.constant_text)
          Fail("%s is not \"%.*s\"", name.c_str(), static_cast<int>(r.constant_text.size()),
               r.constant_text.data());
        break;
      case kTimeAsText:
        if (legacy[r.legacy] != r.count)
          Fail("%s: length byte %u, not %zu", name.c_str(), unsigned{legacy[r.legacy]}, r.count);
        break;
      case kFlag:
        if (legacy[r.legacy] > 1)
          Fail("%s is %u, neither 0 nor 1", name.c_str(), unsigned{legacy[r.legacy]});
        break;
      case kUnwritten:
        for (std::size_t offset = r.legacy; offset < r.legacy + r.count; ++offset)
          if (legacy[offset] != 0) Fail("offset %zu is 0x%02X, not 0", offset, legacy[offset]);
        break;
      case kConstantWord:
        if (GetWord(legacy, r.legacy) != r.constant)
          Fail("%s is %u, not %u", name.c_str(), unsigned{GetWord(legacy, r.legacy)},
               unsigned{r.constant});
        break;
      case kConstantByte:
        if (legacy[r.legacy] != r.constant)
          Fail("%s is %u, not %u", name.c_str(), unsigned{legacy[r.legacy]}, unsigned{r.constant});
        break;
      default:
        break;
    }
  }

  // The same record with every never-read byte changed gives the same block.
  std::vector<std::uint8_t> block(legacy.begin(), legacy.begin() + kGeneralBlockSize);
  static const std::vector<bool> read = BytesRead();
  for (std::size_t offset = 0; offset < kGeneralRecordSize; ++offset)
    if (!read[offset]) GeneralRecord[offset] = static_cast<std::uint8_t>(~GeneralRecord[offset]);
  StoreFromRecord();
  for (std::size_t offset = 0; offset < kGeneralBlockSize; ++offset)
    if (LegacyConfig[offset] != block[offset])
      Fail(
          "a never-read byte of the general record changed legacy offset %zu: 0x%02X, then "
          "0x%02X",
          offset, block[offset], LegacyConfig[offset]);
  return 0;
}
