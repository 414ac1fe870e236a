/*
 * Installs a matching pair of read and write routines in the context, chosen by image mode. Both
 * routines work on the global gContext, finish a pending output copy before touching the buffer,
 * and share one address calculation.
 */
#include "PixelAccess.h"

#include "FilterContext.h"
#include "TileCopy.h"

namespace {

// Byte offset of a sample in the output buffer, in samples of sampleBytes.
inline std::uint8_t* SampleAddress(std::int32_t x, std::int32_t y, std::int32_t z, int sampleBytes) {
  const FilterContext& c = gContext;
  // Widening before the multiplication keeps large row offsets out of 32-bit arithmetic.
  const std::intptr_t row = std::intptr_t(y - c.yStart) * c.outRowBytes;
  // With Z = 3 and two-byte samples, x five past xStart and z = 1 give (5 * 3 + 1) * 2 = 32 bytes.
  const std::intptr_t column = (std::intptr_t(x - c.xStart) * c.Z + z) * sampleBytes;
  return c.outCursor + row + column;
}

inline std::int32_t ClampInto(std::int32_t v, std::int32_t lo, std::int32_t hi) {
  if (v < lo) return lo;
  // The upper bound is exclusive, so the last valid coordinate is hi - 1.
  if (v >= hi) return hi - 1;
  return v;
}

template <int SampleBytes>
std::int32_t ReadOutput(std::int32_t x, std::int32_t y, std::int32_t z) {
  const FilterContext& c = gContext;
  if (z < 0 || z >= c.Z) return 0;
  // Without this, the read could see output that the postponed copy has yet to fill in.
  if (c.outputCopyPending) CompleteOutputCopy();
  x = ClampInto(x, c.xStart, c.xEnd);
  y = ClampInto(y, c.yStart, c.yEnd);
  const std::uint8_t* p = SampleAddress(x, y, z, SampleBytes);
  if constexpr (SampleBytes == 1) {
    return *p;
  } else {
    std::uint16_t v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
  }
}

template <int SampleBytes>
std::int32_t WriteOutput(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t value) {
  const FilterContext& c = gContext;
  const std::int32_t maximum = SampleBytes == 1 ? 255 : SixteenBitMaximum(c.hostSig);
  value = ClampToSampleRange(value, maximum);
  // The caller still gets the clamped value when nothing is stored, here and for z at or beyond Z.
  if (x < c.xStart || x >= c.xEnd || y < c.yStart || y >= c.yEnd || z < 0) return value;
  if (z < c.Z) {
    if (c.outputCopyPending) CompleteOutputCopy();
    std::uint8_t* p = SampleAddress(x, y, z, SampleBytes);
    if constexpr (SampleBytes == 1) {
      *p = std::uint8_t(value);
    } else {
      const std::uint16_t v = std::uint16_t(value);
      __builtin_memcpy(p, &v, sizeof v);
    }
  }
  return value;
}

}  // namespace

void ChoosePixelAccess(FilterContext& context) {
  if (context.imageMode >= 10 && context.imageMode <= 15) {
    context.readOutputPixel = ReadOutput<2>;
    context.writeOutputPixel = WriteOutput<2>;
  } else {
    context.readOutputPixel = ReadOutput<1>;
    context.writeOutputPixel = WriteOutput<1>;
  }
}
