// One row of interleaved samples darkened exactly as the effect darkens it
// through the pixel-access table: planes 0 to 2 of each pixel become
// DarkenedSample(strength, sample) clamped as a write clamps it, further
// planes are copied. `in` and `out` may be the same row; 16-bit rows need
// no alignment.
#pragma once

#include <cstdint>

// Darkened value of one sample: (100 - strength) * sample / 100 in 32-bit
// signed arithmetic, truncating toward zero.
inline std::int32_t DarkenedSample(std::int32_t strength, std::int32_t sample) {
  // Wrapping 32-bit product, as the effect has always computed it.
  const std::uint32_t factor = std::uint32_t(100) - std::uint32_t(strength);
  const std::int32_t product = std::int32_t(factor * std::uint32_t(sample));
  return product / 100;
}

struct RowDarkening {
  std::int32_t strength;
  std::int32_t maximum;  // largest sample value a write stores
  std::int32_t planes;   // samples per pixel, 3 or more
};

void DarkenRow8(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels);
void DarkenRow16(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels);

// The implementations behind the functions above, for testing each. The
// SSE2 ones take strengths 1 to 100 with 3 or 4 planes and hand every other
// row to the portable ones.
namespace RowDarkeningDetail {
bool HaveSse2();
void DarkenRow8Portable(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels);
void DarkenRow16Portable(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels);
void DarkenRow8Sse2(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels);
void DarkenRow16Sse2(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels);
}  // namespace RowDarkeningDetail
