/*
 * Maps 16-bit image modes to their 8-bit counterparts and packs 16-bit pixels into one byte per
 * sample, stepping through the source by the caller's row and column distances.
 */
#include "PreviewDepth.h"

#include <cstring>

std::int32_t EightBitModeFor(std::int32_t mode) {
  switch (mode) {
    case 10:
      return 1;  // 16-bit grayscale
    case 11:
      return 3;  // 48-bit RGB
    case 12:
      return 9;  // 48-bit Lab
    case 13:
      return 4;  // 64-bit CMYK
    case 14:
      return 7;  // deep multichannel
    case 15:
      return 8;  // 16-bit duotone
    default:
      return 0;
  }
}

std::uint8_t EightBitSample(std::uint16_t sample) {
  // 16384 becomes 128 and 32767 becomes 255; 32768 gives 256, which would wrap to 0 in a byte
  // without the limit.
  const unsigned shifted = sample >> 7;
  return std::uint8_t(shifted > 255 ? 255 : shifted);
}

void CopyToEightBits(const std::uint8_t* source, std::int32_t rowBytes, std::int32_t columnBytes, std::int32_t planes,
                     std::int32_t width, std::int32_t height, std::uint8_t* copy) {
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* pixel = source + std::ptrdiff_t(y) * rowBytes;
    for (std::int32_t x = 0; x < width; ++x, pixel += columnBytes)
      for (std::int32_t z = 0; z < planes; ++z) {
        // Copying the two bytes avoids any alignment demand on the source.
        std::uint16_t v;
        std::memcpy(&v, pixel + 2 * z, 2);
        *copy++ = EightBitSample(v);
      }
  }
}
