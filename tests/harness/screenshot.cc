// SPDX-License-Identifier: MIT
#include "harness/screenshot.h"

#include <array>
#include <stdexcept>

namespace {

// X Window Dump header, version 7: CARD32 fields, most significant byte first.
enum XwdField {
  // Each value is the field's index in the header, so its byte offset is four times that:
  // kColourCount, 19, lies at byte 76.
  kHeaderSize = 0,
  kVersion = 1,
  kFormat = 2,
  kWidth = 4,
  kHeight = 5,
  kByteOrder = 7,
  kBitsPerPixel = 11,
  kBytesPerLine = 12,
  kVisualClass = 13,
  kRedMask = 14,
  kGreenMask = 15,
  kBlueMask = 16,
  kColourCount = 19,
};
constexpr int kXwdFields = 25;
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::size_t kColourEntrySize = 12;

std::uint32_t Big32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // Each byte is widened to 32 bits before the shift, as a promoted int could not hold a top byte
  // of 0x80 or more shifted by 24. The caller makes sure that four bytes exist from `at`.
  return static_cast<std::uint32_t>(bytes[at]) << 24 |
         static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // An empty mask has no set bit to stop the loop below.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // With mask 0x00FF00 the shift is 8, so pixel 0x123456 gives 0x34.
  return static_cast<std::uint8_t>((pixel & mask) >> shift);
}

std::array<std::uint32_t, 256> CrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // This is the bit-reflected form of CRC-32: bits leave at the low end, which is why
    // AppendChunk indexes the table with the low byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void AppendBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
  static const std::array<std::uint32_t, 256> table = CrcTable();
  // The length counts the data alone, while the checksum also covers the type: IEND has length 0
  // but a checksum over its four letters.
  AppendBig32(png, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type) + data;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char c : typed) crc = table[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF] ^ (crc >> 8);
  png += typed;
  AppendBig32(png, crc ^ 0xFFFFFFFFu);
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::string& data) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  // The body runs once even for empty data, since the stream needs a final block.
  do {
    // A stored block's length has 16 bits. 70000 bytes become a block of 65535 and a last one of
    // 4465.
    std::size_t length = std::min<std::size_t>(65535, data.size() - at);
    bool last = at + length == data.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    // The length is followed by its complement, both low byte first: 4465 (0x1171) is written 71
    // 11 8E EE.
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out += data.substr(at, length);
    at += length;
  } while (at < data.size());
  // The Adler-32 sums cover the uncompressed data, not the block headers. Reducing at every step
  // keeps both below 65521, so they fit in 16 bits each.
  std::uint32_t a = 1, b = 0;
  for (char c : data) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  AppendBig32(out, b << 16 | a);
  return out;
}

}  // namespace

double Picture::LightShare(int margin) const {
  long light = 0, all = 0;
  for (int y = margin; y < height - margin; ++y)
    for (int x = margin; x < width - margin; ++x) {
      const std::uint8_t* pixel = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
      ++all;
      // The sum is compared with three times 128 to avoid a division; a pixel of exactly 128, 128,
      // 128 does not count as light.
      if (pixel[0] + pixel[1] + pixel[2] > 3 * 128) ++light;
    }
  // A margin that leaves no pixels gives 0 instead of a division by zero.
  return all == 0 ? 0 : static_cast<double>(light) / static_cast<double>(all);
}

Picture PictureOfXwd(const std::vector<std::uint8_t>& xwd) {
  // This comes before any use of `field`, which reads without a bounds check.
  if (xwd.size() < kXwdFields * 4) throw std::runtime_error("no XWD header");
  auto field = [&](int index) { return Big32(xwd, static_cast<std::size_t>(index) * 4); };
  std::uint32_t bits = field(kBitsPerPixel);
  if (field(kVersion) != 7 || field(kFormat) != kZPixmap || field(kVisualClass) != kTrueColor ||
      (bits != 24 && bits != 32))
    throw std::runtime_error("not a TrueColor ZPixmap of 24 or 32 bits");
  Picture picture;
  picture.width = static_cast<int>(field(kWidth));
  picture.height = static_cast<int>(field(kHeight));
  std::size_t line = field(kBytesPerLine);
  // The pixels follow the header, whose stated size includes the window name, and the colour map.
  // A header of 107 bytes with 256 colours puts them at 107 + 3072 = 3179.
  std::size_t start = field(kHeaderSize) + field(kColourCount) * kColourEntrySize;
  if (xwd.size() < start + line * static_cast<std::size_t>(picture.height))
    throw std::runtime_error("XWD pixels cut short");
  bool most_first = field(kByteOrder) == 1;
  std::size_t size = bits / 8;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Rows are `line` bytes apart, not width times pixel size, because they may be padded: three
      // 24-bit pixels take 9 bytes but may fill 12.
      std::size_t at =
          start + static_cast<std::size_t>(y) * line + static_cast<std::size_t>(x) * size;
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < size; ++i) {
        // Bytes are taken from the most significant down, whichever order the file uses. Least
        // first, 56 34 12 00 is read backwards and gives 0x00123456.
        std::uint32_t byte = xwd[at + (most_first ? i : size - 1 - i)];
        pixel = pixel << 8 | byte;
      }
      picture.rgb.push_back(Channel(pixel, field(kRedMask)));
      picture.rgb.push_back(Channel(pixel, field(kGreenMask)));
      picture.rgb.push_back(Channel(pixel, field(kBlueMask)));
    }
  return picture;
}

std::string PngOf(const Picture& picture) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  AppendBig32(header, static_cast<std::uint32_t>(picture.width));
  AppendBig32(header, static_cast<std::uint32_t>(picture.height));
  // The length 5 is given because the literal holds zero bytes; without it the string would end
  // after two.
  header +=
      std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  AppendChunk(png, "IHDR", header);
  std::string rows;
  std::size_t stride = static_cast<std::size_t>(picture.width) * 3;
  for (int y = 0; y < picture.height; ++y) {
    // PNG wants a filter byte before each row, so a 2 by 2 picture gives 2 * (1 + 6) = 14 bytes.
    rows += '\0';  // filter: none
    rows.append(reinterpret_cast<const char*>(&picture.rgb[static_cast<std::size_t>(y) * stride]),
                stride);
  }
  AppendChunk(png, "IDAT", StoredZlib(rows));
  AppendChunk(png, "IEND", "");
  return png;
}

std::filesystem::path ArtefactPath(const std::string& name) {
  std::filesystem::path path = std::filesystem::path(REVERTOR_ARTEFACTS_DIR) / name;
  // `name` may itself contain directories, so the parent is made rather than just the artefacts
  // directory.
  std::filesystem::create_directories(path.parent_path());
  return path;
}
