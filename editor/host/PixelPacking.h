// Conversion between 32-bit pixels (bytes B, G, R, A) and packed red, green,
// blue byte triples, the layout of the plug-in's buffers.
#pragma once

#include <cstdint>

// Writes red, green, blue of `count` pixels to `out` (3 * count bytes).
void PackRgb(const std::uint32_t* pixels, std::uint8_t* out, int count);

// Stores `count` packed triples into the pixels' red, green and blue bytes
// with the alpha of the same pixel of `alphaFrom`, which may be `pixels`
// itself (each pixel keeps its alpha) or the image the pixels replace.
void UnpackRgb(const std::uint8_t* in, const std::uint32_t* alphaFrom, std::uint32_t* pixels, int count);

// The two implementations behind the functions above, for testing each.
namespace PixelPackingDetail {
void PackRgbPortable(const std::uint32_t* pixels, std::uint8_t* out, int count);
void UnpackRgbPortable(const std::uint8_t* in, const std::uint32_t* alphaFrom, std::uint32_t* pixels, int count);
bool HaveByteShuffle();  // the processor offers SSSE3
void PackRgbShuffle(const std::uint32_t* pixels, std::uint8_t* out, int count);
void UnpackRgbShuffle(const std::uint8_t* in, const std::uint32_t* alphaFrom, std::uint32_t* pixels, int count);
}  // namespace PixelPackingDetail
