// The marker segments at the head of a JPEG file, walked as decoders walk
// them, up to the start of the first scan.
#pragma once

#include <cstdint>
#include <functional>

#include "ByteSource.h"

struct JpegSegment {
  std::uint8_t marker;   // 0xE2 for APP2, 0xC0 for a baseline frame...
  std::uint64_t offset;  // of the first byte after the length
  std::uint64_t length;  // of what follows the length
};

// Calls `visit` for each segment that carries a length, in file order, until
// it returns false or the first scan starts. Returns false when the walk met
// a damaged or cut-short file (or one that ends before a scan).
bool WalkJpegSegments(ByteSource& source, const std::function<bool(const JpegSegment&)>& visit);
