// Weighted mix of two 32-bit pixels, all four bytes alike.
#pragma once

#include <cstdint>

// B := F weighted W/255 plus B weighted (255 - W)/255, byte by byte.
// W = 0 keeps B, W = 255 takes F; in between each byte becomes
// ((f * W + 128) >> 8) + ((b * (255 - W) + 128) >> 8).
inline void CombineMem(std::uint32_t F, std::uint32_t& B, std::uint32_t W) {
  if (W == 0) return;
  if (W >= 255) {
    B = F;
    return;
  }
  const std::uint32_t inverse = 255 - W;
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t f = (F >> shift) & 0xFF;
    const std::uint32_t b = (B >> shift) & 0xFF;
    const std::uint32_t mixed = ((f * W + 128) >> 8) + ((b * inverse + 128) >> 8);
    result |= (mixed & 0xFF) << shift;
  }
  B = result;
}
