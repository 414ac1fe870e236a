// The blocks of metadata a photo's file carries, as the editor keeps them,
// and the directory added to a TIFF file to hold them.
#pragma once

#include <cstdint>

#include "ByteFields.h"

// What a photo's file carries besides its pixels: the camera's EXIF block
// (with GPS), the XMP packet, the IPTC records and the colour profile.
struct PhotoMetadata {
  ByteBlock exif;  // a TIFF structure (from its "II" or "MM" header on)
  ByteBlock xmp;   // the XMP packet
  ByteBlock iptc;  // IPTC records (datasets starting 0x1C)
  ByteBlock icc;   // the colour profile
  bool Empty() const { return exif.empty() && xmp.empty() && iptc.empty() && icc.empty(); }
};

// Bytes appended to a TIFF file at `at`, and the offset of its new first
// directory, to be written at offset 4 in the file's byte order.
struct TiffAppendix {
  std::uint64_t at = 0;
  ByteBlock bytes;
  std::uint32_t firstDirectory = 0;
  bool bigEndian = false;
};
