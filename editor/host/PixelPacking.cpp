/*
 * Converts rows between 32-bit pixels and packed three-byte triples, choosing at run time between
 * a byte-shuffle path and a portable loop. Both public functions ask the same cached processor
 * check and pass their arguments on unchanged. The shuffle routines move four pixels per step and
 * leave the end of the row to the portable routines, so the two paths give the same bytes.
 */
#include "PixelPacking.h"

#include <immintrin.h>

namespace PixelPackingDetail {

// The shifts work on the pixel's value, so 0x80112233 gives the bytes 11 22 33 and its alpha is
// dropped.
void PackRgbPortable(const std::uint32_t* pixels, std::uint8_t* out, int count) {
  for (int i = 0; i < count; ++i, out += 3) {
    const std::uint32_t p = pixels[i];
    out[0] = std::uint8_t(p >> 16);
    out[1] = std::uint8_t(p >> 8);
    out[2] = std::uint8_t(p);
  }
}

void UnpackRgbPortable(const std::uint8_t* in, const std::uint32_t* alphaFrom, std::uint32_t* pixels, int count) {
  for (int i = 0; i < count; ++i, in += 3) {
    // The old alpha is read before the pixel is stored, which is what lets alphaFrom and pixels be
    // the same array.
    pixels[i] = (alphaFrom[i] & 0xFF000000u) | (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) |
                std::uint32_t(in[2]);
  }
}

bool HaveByteShuffle() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return have;
}

// Four pixels per step through 16-byte loads and stores, of which 12 bytes
// of packed data are meant: a step is taken only while at least two more
// pixels (6 bytes) follow, so the extra 4 bytes stay inside the row.
__attribute__((target("ssse3"))) void PackRgbShuffle(const std::uint32_t* pixels, std::uint8_t* out, int count) {
  // A negative index makes the shuffle write zero. The four zeros at the end are overwritten by
  // the next step or by the portable tail.
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -128, -128, -128, -128);
  int i = 0;
  // With count 10, steps run at i = 0 and i = 4 and two pixels are left; the second store covers
  // bytes 12 to 27 of 30. With count 5 no step runs.
  for (; i + 6 <= count; i += 4, out += 12) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(four, order));
  }
  PackRgbPortable(pixels + i, out, count - i);
}

__attribute__((target("ssse3"))) void UnpackRgbShuffle(const std::uint8_t* in, const std::uint32_t* alphaFrom,
                                                       std::uint32_t* pixels, int count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -128, 5, 4, 3, -128, 8, 7, 6, -128, 11, 10, 9, -128);
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  int i = 0;
  // Here the bound protects the load, which reads 16 bytes of `in` and uses 12.
  for (; i + 6 <= count; i += 4, in += 12) {
    const __m128i rgb = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), order);
    const __m128i kept = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alphaFrom + i)), alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_or_si128(kept, rgb));
  }
  UnpackRgbPortable(in, alphaFrom + i, pixels + i, count - i);
}

}  // namespace PixelPackingDetail

void PackRgb(const std::uint32_t* pixels, std::uint8_t* out, int count) {
  if (PixelPackingDetail::HaveByteShuffle())
    PixelPackingDetail::PackRgbShuffle(pixels, out, count);
  else
    PixelPackingDetail::PackRgbPortable(pixels, out, count);
}

void UnpackRgb(const std::uint8_t* in, const std::uint32_t* alphaFrom, std::uint32_t* pixels, int count) {
  if (PixelPackingDetail::HaveByteShuffle())
    PixelPackingDetail::UnpackRgbShuffle(in, alphaFrom, pixels, count);
  else
    PixelPackingDetail::UnpackRgbPortable(in, alphaFrom, pixels, count);
}
