/*
 * Finds an image's format and size from its header fields, without decoding pixels.
 * ReadImageHeader compares the signature and passes its ByteSource to the reader of that format,
 * which answers with Sized, or with Damaged when a field it needs is missing or does not fit. A
 * signature that matches none gives a default ImageHeader. Sizes are not tested for zero or for an
 * upper limit here, so that is left to the caller.
 */
#include "ImageHeader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "JpegSegments.h"

namespace {
// Walks stop after this many segments, blocks or entries: a header that has
// not reached the size by then is treated as damaged, not searched further.
constexpr int kMaxSteps = 1 << 16;

ImageHeader Sized(ImageFormat format, std::uint64_t w, std::uint64_t h) { return {format, true, w, h}; }
ImageHeader Damaged(ImageFormat format) { return {format, false, 0, 0}; }

// The chunk follows the 8-byte signature: its length is at 8, its type at 12, and its data starts
// at 16 with width and height.
ImageHeader ReadPng(ByteSource& s) {
  // The first chunk must be IHDR, 13 bytes long.
  const auto length = s.Number(8, 4, true), w = s.Number(16, 4, true), h = s.Number(20, 4, true);
  std::array<std::uint8_t, 4> type{};
  if (!length || !w || !h || !s.Read(12, type.data(), 4)) return Damaged(ImageFormat::Png);
  if (*length != 13 || std::memcmp(type.data(), "IHDR", 4) != 0) return Damaged(ImageFormat::Png);
  return Sized(ImageFormat::Png, *w, *h);
}

// C4, C8 and CC lie inside the range but are no frame headers: Huffman tables, a reserved marker
// and arithmetic coding conditions.
bool IsStartOfFrame(std::uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

ImageHeader ReadJpeg(ByteSource& s) {
  std::optional<ImageHeader> sized;
  WalkJpegSegments(s, [&](const JpegSegment& segment) {
    // Returning true goes on to the next segment. The first frame header ends the walk even if its
    // size cannot be read; `sized` then stays empty and the file counts as damaged.
    if (!IsStartOfFrame(segment.marker)) return true;
    // precision, height, width
    const auto h = s.Number(segment.offset + 1, 2, true), w = s.Number(segment.offset + 3, 2, true);
    if (h && w) sized = Sized(ImageFormat::Jpeg, *w, *h);
    return false;
  });
  return sized ? *sized : Damaged(ImageFormat::Jpeg);
}

ImageHeader ReadGif(ByteSource& s) {
  const auto screenW = s.Number(6, 2, false), screenH = s.Number(8, 2, false);
  const auto flags = s.Byte(10);
  if (!screenW || !screenH || !flags) return Damaged(ImageFormat::Gif);
  // The signature takes 6 bytes and the screen descriptor 7, so blocks or the colour table start
  // at 13.
  std::uint64_t pos = 13;
  // The low three bits n stand for 2^(n+1) colours of 3 bytes. For n = 7 that is 3 << 8 = 768
  // bytes, which puts the first block at 781.
  if (*flags & 0x80) pos += 3u << ((*flags & 7) + 1);  // global colour table
  // The first frame may be larger than the screen; a decoder sizes by either.
  for (int step = 0; step < kMaxSteps; ++step) {
    const auto kind = s.Byte(pos);
    if (!kind) return Damaged(ImageFormat::Gif);
    if (*kind == 0x2C) {
      // The block's own byte and the frame's left and top, 2 bytes each, come before its width.
      const auto w = s.Number(pos + 5, 2, false), h = s.Number(pos + 7, 2, false);
      if (!w || !h) return Damaged(ImageFormat::Gif);
      return Sized(ImageFormat::Gif, std::max(*screenW, *w), std::max(*screenH, *h));
    }
    if (*kind != 0x21) return Damaged(ImageFormat::Gif);  // the trailer, or no block at all
    pos += 2;                                             // introducer and label
    // An extension's data is a chain of blocks, each led by its length, and a zero length ends it.
    // The chain counts on the outer `step`, so kMaxSteps limits all blocks of the file together.
    for (;; ++step) {
      const auto blockSize = s.Byte(pos);
      if (!blockSize || step >= kMaxSteps) return Damaged(ImageFormat::Gif);
      pos += 1 + *blockSize;
      if (*blockSize == 0) break;
    }
  }
  return Damaged(ImageFormat::Gif);
}

ImageHeader ReadBmp(ByteSource& s) {
  // The info header comes after the 14-byte file header and starts with its own size, which tells
  // the old layout from the later ones.
  const auto infoSize = s.Number(14, 4, false);
  if (!infoSize || *infoSize < 12) return Damaged(ImageFormat::Bmp);
  if (*infoSize == 12) {  // the oldest header: unsigned 16-bit sides
    const auto w = s.Number(18, 2, false), h = s.Number(20, 2, false);
    if (!w || !h) return Damaged(ImageFormat::Bmp);
    return Sized(ImageFormat::Bmp, *w, *h);
  }
  const auto w = s.Number(18, 4, false), h = s.Number(22, 4, false);
  if (!w || !h) return Damaged(ImageFormat::Bmp);
  // The 32-bit fields are signed, so 0xFFFFFF9C is -100 and gives a height of 100. Holding them in
  // 64 bits lets even the lowest 32-bit value be negated.
  const std::int64_t width = std::int32_t(std::uint32_t(*w)), height = std::int32_t(std::uint32_t(*h));
  if (width < 0) return Damaged(ImageFormat::Bmp);
  // A negative height means rows stored top first.
  return Sized(ImageFormat::Bmp, std::uint64_t(width), std::uint64_t(height < 0 ? -height : height));
}

ImageHeader ReadTiff(ByteSource& s, bool bigEndian, bool big) {
  // Classic: 4-byte offsets, 2-byte entry count, 12-byte entries. Big: all 8.
  const std::size_t offsetSize = big ? 8 : 4, countSize = big ? 8 : 2, entrySize = big ? 20 : 12;
  // A big file keeps its offset size and a reserved field at 4 to 7, which moves the first
  // directory's offset to 8.
  const auto ifd = s.Number(big ? 8 : 4, offsetSize, bigEndian);
  if (!ifd) return Damaged(ImageFormat::Tiff);
  const auto count = s.Number(*ifd, countSize, bigEndian);
  // The count comes from the file, so it is limited before it drives the loop.
  if (!count || *count > std::uint64_t(kMaxSteps)) return Damaged(ImageFormat::Tiff);
  std::optional<std::uint64_t> width, height;
  for (std::uint64_t i = 0; i < *count; ++i) {
    const std::uint64_t entry = *ifd + countSize + i * entrySize;
    const auto tag = s.Number(entry, 2, bigEndian), type = s.Number(entry + 2, 2, bigEndian);
    const auto values = s.Number(entry + 4, offsetSize, bigEndian);
    if (!tag || !type || !values) return Damaged(ImageFormat::Tiff);
    // Tag 256 is the width and 257 the height. Should one appear twice, the later entry wins.
    if (*tag != 256 && *tag != 257) continue;
    const std::uint64_t valueAt = entry + 4 + offsetSize;
    std::optional<std::uint64_t> value;
    if (*values == 0) return Damaged(ImageFormat::Tiff);
    // The value is stored in the entry itself, at the front of its field, so the type decides how
    // many bytes to read. Reading a big-endian SHORT of 640 as 4 bytes would give 640 << 16 =
    // 41943040.
    if (*type == 3)
      value = s.Number(valueAt, 2, bigEndian);  // SHORT
    else if (*type == 4)
      value = s.Number(valueAt, 4, bigEndian);  // LONG
    else if (*type == 16 && big)
      value = s.Number(valueAt, 8, bigEndian);  // LONG8
    // Also reached with a type that none of the branches above reads, LONG8 in a classic file
    // among them.
    if (!value) return Damaged(ImageFormat::Tiff);
    (*tag == 256 ? width : height) = value;
  }
  if (!width || !height) return Damaged(ImageFormat::Tiff);
  return Sized(ImageFormat::Tiff, *width, *height);
}

// The length is passed because some signatures contain zero bytes. `got` keeps the zeros that fill
// up `head` for a short file from matching them.
bool Starts(const std::array<std::uint8_t, 8>& head, std::size_t got, const char* magic, std::size_t n) {
  return got >= n && std::memcmp(head.data(), magic, n) == 0;
}
}  // namespace

ImageHeader ReadImageHeader(const ReadAt& read) {
  ByteSource s(read);
  std::array<std::uint8_t, 8> head{};
  // Read gives no count when it fails, so the signature is fetched byte by byte; a file under 8
  // bytes can still match a shorter one.
  std::size_t got = 0;
  while (got < head.size() && s.Read(got, head.data() + got, 1)) ++got;
  if (Starts(head, got, "\x89PNG\r\n\x1A\n", 8)) return ReadPng(s);
  if (Starts(head, got, "\xFF\xD8\xFF", 3)) return ReadJpeg(s);
  if (Starts(head, got, "GIF87a", 6) || Starts(head, got, "GIF89a", 6)) return ReadGif(s);
  if (Starts(head, got, "BM", 2)) return ReadBmp(s);
  if (Starts(head, got, "II*\0", 4)) return ReadTiff(s, false, false);
  if (Starts(head, got, "MM\0*", 4)) return ReadTiff(s, true, false);
  if (Starts(head, got, "II+\0", 4)) return ReadTiff(s, false, true);
  if (Starts(head, got, "MM\0+", 4)) return ReadTiff(s, true, true);
  return {};
}

// The temporary ReadAt lives until the whole call has returned, as the reference inside ByteSource
// requires.
ImageHeader ReadImageHeader(std::span<const std::uint8_t> bytes) { return ReadImageHeader(ReadFromBytes(bytes)); }

const wchar_t* FormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png:
      return L"PNG";
    case ImageFormat::Jpeg:
      return L"JPEG";
    case ImageFormat::Gif:
      return L"GIF";
    case ImageFormat::Bmp:
      return L"BMP";
    case ImageFormat::Tiff:
      return L"TIFF";
    case ImageFormat::Unknown:
      break;
  }
  return L"";
}
