// Image file headers made byte by byte for tests: ordinary ones and ones
// that claim sizes no real file of that size would, for the header reader's
// tests and for opening crafted files in the editor. No <windows.h>.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace crafted {
using Bytes = std::vector<std::uint8_t>;

// n bytes of v in the given order; bytes beyond the eighth are 0.
void Put(Bytes& b, std::uint64_t v, int n, bool bigEndian);
Bytes Text(const std::string& s);
// The first n bytes.
Bytes Cut(Bytes b, std::size_t n);

// Signature and an IHDR chunk (or another chunk type first).
Bytes Png(std::uint64_t w, std::uint64_t h, const char* firstChunk = "IHDR");
// SOI, an APP0 and an APP1 to walk over (with fill bytes and garbage before
// the second), then the frame header `sof`.
Bytes Jpeg(std::uint64_t w, std::uint64_t h, std::uint8_t sof = 0xC0);
// Screen, global colour table, a comment extension, then the first frame.
Bytes Gif(std::uint64_t screenW, std::uint64_t screenH, std::uint64_t frameW, std::uint64_t frameH);
// File header and an info header of `infoSize` bytes (12: the oldest kind).
Bytes Bmp(std::int64_t w, std::int64_t h, std::uint32_t infoSize = 40);

struct TiffEntry {
  std::uint16_t tag, type;
  std::uint64_t value;
};
// Header, some pixel bytes, then the first directory at the end, as some
// writers lay it out; `big` makes a BigTIFF.
Bytes Tiff(bool bigEndian, bool big, const std::vector<TiffEntry>& entries);
// An ordinary directory with the width as LONG and the height as SHORT.
Bytes Tiff(bool bigEndian, std::uint64_t w, std::uint64_t h);
}  // namespace crafted
