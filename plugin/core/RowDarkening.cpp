#include "RowDarkening.h"

#include <immintrin.h>

#include <cstring>

#include "PixelAccess.h"

namespace {

inline std::int32_t Darkened(const RowDarkening& d, std::int32_t sample) {
  return ClampToSampleRange(DarkenedSample(d.strength, sample), d.maximum);
}

// With strengths 1 to 100 the factor 100 - strength is 0 to 99: products
// never wrap nor turn negative, and 8-bit results never need clamping.
bool IsPercentage(std::int32_t strength) { return strength >= 1 && strength <= 100; }

// For a percentage: M = ceil(factor * 2^16 / 100) makes (sample * M) >> 16 the
// darkened 8-bit sample exactly, as the excess of M over factor * 2^16 / 100
// is below 1 and a sample below 256 keeps its effect under 1/100. For 16-bit
// samples C = ceil(factor * 2^32 / 100) and (sample * C) >> 32 serve alike.
std::uint32_t Scale8(std::int32_t strength) { return ((std::uint32_t(100 - strength) << 16) + 99) / 100; }
std::uint64_t Scale16(std::int32_t strength) { return ((std::uint64_t(100 - strength) << 32) + 99) / 100; }

// Samples first..end-1 of a row (sample k is plane k % planes).
void DarkenSamples8(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::size_t first,
                    std::size_t end) {
  const bool percentage = IsPercentage(d.strength);
  const std::uint32_t scale = percentage ? Scale8(d.strength) : 0;
  std::size_t plane = first % std::size_t(d.planes);
  for (std::size_t k = first; k < end; ++k) {
    const std::uint8_t v = in[k];
    if (plane >= 3)
      out[k] = v;
    else
      out[k] = std::uint8_t(percentage ? (v * scale) >> 16 : std::uint32_t(Darkened(d, v)));
    if (++plane == std::size_t(d.planes)) plane = 0;
  }
}

void DarkenSamples16(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::size_t first,
                     std::size_t end) {
  const bool percentage = IsPercentage(d.strength);
  const std::uint64_t scale = percentage ? Scale16(d.strength) : 0;
  const std::uint32_t maximum = std::uint32_t(d.maximum);
  std::size_t plane = first % std::size_t(d.planes);
  for (std::size_t k = first; k < end; ++k) {
    std::uint16_t v;
    std::memcpy(&v, in + 2 * k, sizeof v);
    if (plane < 3) {
      if (percentage) {
        const std::uint32_t q = std::uint32_t((v * scale) >> 32);
        v = std::uint16_t(q < maximum ? q : maximum);
      } else {
        v = std::uint16_t(Darkened(d, v));
      }
    }
    std::memcpy(out + 2 * k, &v, sizeof v);
    if (++plane == std::size_t(d.planes)) plane = 0;
  }
}

bool VectorsServe(const RowDarkening& d) { return IsPercentage(d.strength) && (d.planes == 3 || d.planes == 4); }

// Lanes that keep their input: the fourth plane of four.
__attribute__((target("sse2"))) __m128i KeptBytes(std::int32_t planes) {
  return planes == 4 ? _mm_set1_epi32(int(0xFF000000u)) : _mm_setzero_si128();
}

__attribute__((target("sse2"))) __m128i KeptWords(std::int32_t planes) {
  return planes == 4 ? _mm_set1_epi64x(std::int64_t(0xFFFF000000000000ull)) : _mm_setzero_si128();
}

}  // namespace

namespace RowDarkeningDetail {

bool HaveSse2() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2") != 0;
  }();
  return have;
}

void DarkenRow8Portable(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels) {
  DarkenSamples8(d, in, out, 0, std::size_t(pixels) * std::size_t(d.planes));
}

void DarkenRow16Portable(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels) {
  DarkenSamples16(d, in, out, 0, std::size_t(pixels) * std::size_t(d.planes));
}

// Sixteen samples per step in 16-bit lanes: the high word of sample * M.
__attribute__((target("sse2"))) void DarkenRow8Sse2(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out,
                                                    std::int32_t pixels) {
  if (!VectorsServe(d)) return DarkenRow8Portable(d, in, out, pixels);
  const std::size_t samples = std::size_t(pixels) * std::size_t(d.planes);
  const __m128i factor = _mm_set1_epi16(std::int16_t(std::uint16_t(Scale8(d.strength))));
  const __m128i zero = _mm_setzero_si128();
  const __m128i kept = KeptBytes(d.planes);
  std::size_t k = 0;
  for (; k + 16 <= samples; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    const __m128i dark = _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(v, zero), factor),
                                          _mm_mulhi_epu16(_mm_unpackhi_epi8(v, zero), factor));
    const __m128i result = _mm_or_si128(_mm_andnot_si128(kept, dark), _mm_and_si128(kept, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), result);
  }
  DarkenSamples8(d, in, out, k, samples);
}

// Eight samples per step: (sample * C) >> 32 is the high word of
// sample * Chigh plus the high word of sample * Clow, carry included. Results
// up to 64880 are clamped to the maximum with a bias of 32768, so that the
// signed minimum serves unsigned values.
__attribute__((target("sse2"))) void DarkenRow16Sse2(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out,
                                                     std::int32_t pixels) {
  if (!VectorsServe(d)) return DarkenRow16Portable(d, in, out, pixels);
  const std::size_t samples = std::size_t(pixels) * std::size_t(d.planes);
  const std::uint64_t scale = Scale16(d.strength);
  const __m128i high = _mm_set1_epi16(std::int16_t(std::uint16_t(scale >> 16)));
  const __m128i low = _mm_set1_epi16(std::int16_t(std::uint16_t(scale)));
  const __m128i bias = _mm_set1_epi16(std::int16_t(0x8000));
  const __m128i biasedMaximum = _mm_set1_epi16(std::int16_t(d.maximum - 32768));
  const __m128i kept = KeptWords(d.planes);
  std::size_t k = 0;
  for (; k + 8 <= samples; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * k));
    const __m128i productLow = _mm_mullo_epi16(v, high);
    const __m128i sum = _mm_add_epi16(productLow, _mm_mulhi_epu16(v, low));
    // All ones where the low words carried.
    const __m128i carry = _mm_cmpgt_epi16(_mm_xor_si128(productLow, bias), _mm_xor_si128(sum, bias));
    const __m128i q = _mm_sub_epi16(_mm_mulhi_epu16(v, high), carry);
    const __m128i dark = _mm_xor_si128(_mm_min_epi16(_mm_xor_si128(q, bias), biasedMaximum), bias);
    const __m128i result = _mm_or_si128(_mm_andnot_si128(kept, dark), _mm_and_si128(kept, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), result);
  }
  DarkenSamples16(d, in, out, k, samples);
}

}  // namespace RowDarkeningDetail

void DarkenRow8(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels) {
  if (RowDarkeningDetail::HaveSse2())
    RowDarkeningDetail::DarkenRow8Sse2(d, in, out, pixels);
  else
    RowDarkeningDetail::DarkenRow8Portable(d, in, out, pixels);
}

void DarkenRow16(const RowDarkening& d, const std::uint8_t* in, std::uint8_t* out, std::int32_t pixels) {
  if (RowDarkeningDetail::HaveSse2())
    RowDarkeningDetail::DarkenRow16Sse2(d, in, out, pixels);
  else
    RowDarkeningDetail::DarkenRow16Portable(d, in, out, pixels);
}
