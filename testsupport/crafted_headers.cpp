/*
 * Builds the opening bytes of PNG, JPEG, GIF, BMP and TIFF files by appending fields in file order
 * to a byte vector. Put writes the numbers in the byte order the format wants and keeps only the
 * low bytes, so a size too big for its field is cut. The JPEG segment lengths and the TIFF
 * directory offset are matched to the bytes around them and must change with them.
 */
#include "crafted_headers.h"

#include <algorithm>

namespace crafted {
void Put(Bytes& b, std::uint64_t v, int n, bool bigEndian) {
  for (int i = 0; i < n; ++i) {
    const int shift = 8 * (bigEndian ? n - 1 - i : i);
    // Shifting a 64-bit value by 64 or more is undefined, hence the zero.
    b.push_back(shift < 64 ? std::uint8_t(v >> shift) : 0);
  }
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Cut(Bytes b, std::size_t n) {
  b.resize(std::min(n, b.size()));
  return b;
}

Bytes Png(std::uint64_t w, std::uint64_t h, const char* firstChunk) {
  Bytes b = Text("\x89PNG\r\n\x1A\n");
  Put(b, 13, 4, true);
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(firstChunk[i]));
  Put(b, w, 4, true);
  Put(b, h, 4, true);
  // Bit depth 8 and colour type 6, three zeros to complete the 13 bytes, then four zeros where the
  // CRC goes.
  for (std::uint8_t rest : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(rest);
  return b;
}

Bytes Jpeg(std::uint64_t w, std::uint64_t h, std::uint8_t sof) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
  Put(b, 16, 2, true);
  // The explicit 14 keeps the embedded zeros; with the two length bytes it makes 16.
  for (char c : std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) b.push_back(std::uint8_t(c));
  for (std::uint8_t x : {0x12, 0x34, 0xFF, 0xFF, 0xE1}) b.push_back(x);
  Put(b, 2 + 300, 2, true);
  b.insert(b.end(), 300, 0xAB);
  b.push_back(0xFF);
  b.push_back(sof);
  Put(b, 17, 2, true);
  b.push_back(8);
  Put(b, h, 2, true);
  Put(b, w, 2, true);
  b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
  return b;
}

Bytes Gif(std::uint64_t screenW, std::uint64_t screenH, std::uint64_t frameW, std::uint64_t frameH) {
  Bytes b = Text("GIF89a");
  Put(b, screenW, 2, false);
  Put(b, screenH, 2, false);
  b.insert(b.end(), {0x81, 0, 0});  // a table of 4 colours
  b.insert(b.end(), 12, 0x55);
  b.insert(b.end(), {0x21, 0xFE, 3, 'a', 'b', 'c', 2, 'd', 'e', 0});
  b.push_back(0x2C);
  Put(b, 0, 4, false);
  Put(b, frameW, 2, false);
  Put(b, frameH, 2, false);
  b.insert(b.end(), {0, 2, 2, 0x4C, 0x01, 0, 0x3B});
  return b;
}

Bytes Bmp(std::int64_t w, std::int64_t h, std::uint32_t infoSize) {
  Bytes b = Text("BM");
  Put(b, 0, 12, false);
  Put(b, infoSize, 4, false);
  // The 12-byte header has 16-bit sides, the others 32-bit, where a height of -2 becomes FE FF FF
  // FF.
  const int side = infoSize == 12 ? 2 : 4;
  Put(b, std::uint64_t(w), side, false);
  Put(b, std::uint64_t(h), side, false);
  Put(b, 1, 2, false);
  Put(b, 24, 2, false);
  Put(b, 0, 24, false);
  return b;
}

Bytes Tiff(bool bigEndian, bool big, const std::vector<TiffEntry>& entries) {
  const int offsetSize = big ? 8 : 4;
  Bytes b = Text(bigEndian ? "MM" : "II");
  Put(b, big ? 43 : 42, 2, bigEndian);
  if (big) {
    Put(b, 8, 2, bigEndian);
    Put(b, 0, 2, bigEndian);
  }
  // Counts the offset field itself and the 40 filler bytes: 4 + 4 + 40 = 48, or 8 + 8 + 40 = 56
  // when big.
  const std::uint64_t ifd = b.size() + offsetSize + 40;
  Put(b, ifd, offsetSize, bigEndian);
  b.insert(b.end(), 40, 0x77);
  Put(b, entries.size(), big ? 8 : 2, bigEndian);
  for (const TiffEntry& e : entries) {
    Put(b, e.tag, 2, bigEndian);
    Put(b, e.type, 2, bigEndian);
    Put(b, 1, offsetSize, bigEndian);
    const int valueSize = e.type == 3 ? 2 : e.type == 4 ? 4 : 8;
    Put(b, e.value, valueSize, bigEndian);
    // Pads the value to the full field: a SHORT in a classic TIFF takes 2 + 2 bytes.
    Put(b, 0, offsetSize - valueSize, bigEndian);
  }
  Put(b, 0, offsetSize, bigEndian);
  return b;
}
Bytes Tiff(bool bigEndian, std::uint64_t w, std::uint64_t h) {
  return Tiff(bigEndian, false, {{254, 4, 0}, {256, 4, w}, {257, 3, h}, {258, 3, 8}});
}
}  // namespace crafted
