#include "JpegSegments.h"

#include <optional>

namespace {
// Walks stop after this many segments: a head that has not reached the scan
// by then is treated as damaged, not searched further.
constexpr int kMaxSegments = 1 << 16;
// Bytes of garbage skipped between segments before giving up.
constexpr std::uint64_t kMaxGap = 1 << 20;
}  // namespace

bool WalkJpegSegments(ByteSource& s, const std::function<bool(const JpegSegment&)>& visit) {
  std::uint64_t pos = 2;  // after the start-of-image marker
  for (int step = 0; step < kMaxSegments; ++step) {
    // A marker is 0xFF, any number of fill 0xFF bytes, then its code; bytes
    // before it that are not a marker are skipped, as decoders do.
    const std::uint64_t gapStart = pos;
    std::optional<std::uint8_t> b;
    while ((b = s.Byte(pos)) && *b != 0xFF) {
      if (++pos - gapStart > kMaxGap) return false;
    }
    while ((b = s.Byte(pos)) && *b == 0xFF) ++pos;
    if (!b) return false;
    const std::uint8_t marker = *b;
    ++pos;
    if (marker == 0x00) continue;                                        // a stuffed 0xFF, not a marker
    if (marker == 0xD9) return false;                                    // the image ends before any scan
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length follows
    const auto length = s.Number(pos, 2, true);
    if (!length || *length < 2) return false;
    if (marker == 0xDA) return true;
    if (!visit({marker, pos + 2, *length - 2})) return true;
    pos += *length;
  }
  return false;
}
