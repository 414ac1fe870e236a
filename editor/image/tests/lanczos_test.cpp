/*
 * Checks Lanczos resizing from the inside out: first the kernel's values, then the tap tables
 * built from it, then whole pictures passed through ResampleLanczos. Filled, Noise and Ramp build
 * the sources, and Resized runs one resize into a fresh bitmap. The picture tests rely on
 * properties that can be predicted without a second resampler: a constant stays constant, a ramp
 * stays straight, and a step rings no further than the kernel allows. The parameter tables supply
 * the sizes, so a new size ratio is covered by adding a row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LanczosResampler.h"

namespace {
struct KernelCase {
  double x;
  double expected;
};
class Kernel : public ::testing::TestWithParam<KernelCase> {};
TEST_P(Kernel, IsWindowedSinc) {
  // The kernel is even, so each value is checked at x and at -x. At 0.5 it is sinc(0.5) *
  // sinc(1/6) = 0.63662 * 0.95493 = 0.607927.
  EXPECT_NEAR(LanczosKernel(GetParam().x), GetParam().expected, 1e-5);
  EXPECT_NEAR(LanczosKernel(-GetParam().x), GetParam().expected, 1e-5);
}
// sinc(x) * sinc(x / 3) worked out by hand at its zeros and half points.
INSTANTIATE_TEST_SUITE_P(Values, Kernel,
                         ::testing::Values(KernelCase{0.0, 1.0}, KernelCase{1.0, 0.0}, KernelCase{2.0, 0.0},
                                           KernelCase{3.0, 0.0}, KernelCase{3.5, 0.0}, KernelCase{0.5, 0.607927},
                                           KernelCase{1.5, -0.135095}, KernelCase{2.5, 0.024317}));

TBitmap32 Filled(int w, int h, TColor32 c) {
  TBitmap32 b(w, h);
  b.Clear(c);
  return b;
}

// No size is passed to ResampleLanczos: the target's own dimensions tell it what to produce, so
// the target must be sized before the call.
TBitmap32 Resized(const TBitmap32& source, int w, int h, int threads = 0) {
  TBitmap32 target(w, h);
  ResampleLanczos(source, target, threads);
  return target;
}

// Deterministic noise, so that every pixel differs.
TBitmap32 Noise(int w, int h) {
  TBitmap32 b(w, h);
  std::uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every run. The whole
      // word becomes the pixel, which makes alpha vary as well as colour.
      s = s * 1664525u + 1013904223u;
      b.SetPixel(x, y, s);
    }
  return b;
}

struct SizeCase {
  int sw, sh, tw, th;
};
const SizeCase kSizes[] = {{37, 23, 10, 7}, {37, 23, 100, 51}, {37, 23, 1, 1}, {1, 1, 5, 5},
                           {6, 2, 2, 9},    {200, 3, 17, 3},   {5, 5, 5, 5},   {640, 480, 213, 160}};

class Sizes : public ::testing::TestWithParam<SizeCase> {};
TEST_P(Sizes, TapsStayInsideAndSumToOne) {
  const SizeCase c = GetParam();
  // The filter is separable, so the widths and the heights are tested as two independent
  // one-dimensional tables.
  for (auto [from, to] : {std::pair{c.sw, c.tw}, std::pair{c.sh, c.th}}) {
    const ResampleTaps taps = LanczosTaps(from, to);
    ASSERT_EQ(taps.first.size(), std::size_t(to));
    // The weights form one flat table with a fixed stride: tap k of target pixel t is at t * count
    // + k.
    ASSERT_EQ(taps.weights.size(), std::size_t(to) * std::size_t(taps.count));
    for (int t = 0; t < to; ++t) {
      EXPECT_GE(taps.first[std::size_t(t)], 0);
      // A window must lie wholly within the source, even at the borders. For 1 -> 5 this leaves
      // room for a single tap at index 0, whose weight must then be 1.
      EXPECT_LE(taps.first[std::size_t(t)] + taps.count, from);
      double sum = 0;
      for (int k = 0; k < taps.count; ++k) sum += taps.weights[std::size_t(t * taps.count + k)];
      EXPECT_NEAR(sum, 1.0, 1e-5) << from << " -> " << to << " at " << t;
    }
  }
}
TEST_P(Sizes, ConstantImageStaysConstantUpToTheEdges) {
  const SizeCase c = GetParam();
  for (TColor32 colour : {Color32(10, 200, 77, 255), Color32(255, 0, 128, 33), Color32(0, 0, 0, 0)}) {
    const TBitmap32 out = Resized(Filled(c.sw, c.sh, colour), c.tw, c.th);
    // The comparison is exact, so weights that sum to one only roughly must still round back to
    // the same bytes, also for the colour with alpha 33.
    EXPECT_TRUE(out.SamePixels(Filled(c.tw, c.th, colour))) << std::hex << colour;
  }
}
TEST_P(Sizes, ResultDoesNotDependOnTheThreadCount) {
  const SizeCase c = GetParam();
  const TBitmap32 source = Noise(c.sw, c.sh);
  const TBitmap32 one = Resized(source, c.tw, c.th, 1);
  for (int threads : {2, 3, 8}) EXPECT_TRUE(Resized(source, c.tw, c.th, threads).SamePixels(one)) << threads;
}
INSTANTIATE_TEST_SUITE_P(All, Sizes, ::testing::ValuesIn(kSizes));

// A horizontal ramp, the same on every row: rising in red, falling in blue
// and green on an opaque picture, or rising in alpha under one colour.
enum class RampOf { Colour, Alpha };
TBitmap32 Ramp(int w, int h, double step, RampOf what) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The value must fit a byte, so a new case needs (from - 1) * step to round to 255 at most.
      // The steepest end here is 99 * 2.5 = 247.5, stored as 248.
      const auto v = std::uint8_t(std::lround(x * step));
      b.SetPixel(
          x, y,
          what == RampOf::Colour ? Color32(v, std::uint8_t(255 - v), std::uint8_t(255 - v)) : Color32(40, 90, 200, v));
    }
  return b;
}

struct RampCase {
  int from, to;
  double step;
  double tolerance;  // exact factors keep the taps symmetric about each centre
};
class LinearRamp : public ::testing::TestWithParam<RampCase> {};
TEST_P(LinearRamp, StaysLinearInside) {
  const RampCase c = GetParam();
  const TBitmap32 colour = Resized(Ramp(c.from, 4, c.step, RampOf::Colour), c.to, 3);
  const TBitmap32 alpha = Resized(Ramp(c.from, 4, c.step, RampOf::Alpha), c.to, 3);
  const double factor = double(c.to) / c.from;
  // The kernel reaches three source pixels when enlarging and is widened by 1 / factor when
  // reducing: 120 -> 60 gives a reach of 6.
  const double reach = 3.0 * std::max(1.0, 1.0 / factor);
  int checked = 0;
  for (int x = 0; x < c.to; ++x) {
    const double centre = (x + 0.5) / factor - 0.5;  // in source pixel coordinates
    // Near the ends the window would pass the border, where the ramp does not continue, so those
    // pixels are skipped. For 120 -> 60 the first one checked is x = 3, with centre 6.5 and
    // expected value 13.
    if (centre - reach < 0 || centre + reach > c.from - 1) continue;
    ++checked;
    const double expected = centre * c.step;
    for (int y = 0; y < 3; ++y) {
      const TColor32 p = colour.Pixel(x, y);
      EXPECT_NEAR(RedComponent(p), expected, c.tolerance) << "x " << x;
      EXPECT_NEAR(GreenComponent(p), 255 - expected, c.tolerance) << "x " << x;
      EXPECT_EQ(AlphaComponent(p), 255) << "x " << x;
      // Under a changing alpha the colour stays the one colour there is.
      const TColor32 q = alpha.Pixel(x, y);
      EXPECT_NEAR(AlphaComponent(q), expected, c.tolerance) << "x " << x;
      EXPECT_EQ(q & 0xFFFFFFu, Color32(40, 90, 200) & 0xFFFFFFu) << "x " << x;
    }
  }
  // Guards against a pass in which the skip above left too few pixels compared.
  EXPECT_GT(checked, c.to / 3);
}
INSTANTIATE_TEST_SUITE_P(Factors, LinearRamp,
                         ::testing::Values(RampCase{120, 60, 2.0, 0.5}, RampCase{120, 40, 2.0, 0.5},
                                           RampCase{120, 30, 2.0, 0.5}, RampCase{60, 150, 4.0, 1.0},
                                           RampCase{100, 37, 2.5, 1.0}, RampCase{50, 100, 5.0, 0.5}));

// The largest overshoot the kernel itself produces at a step: the weight of
// its negative lobes at the worst phase, at the widening used.
double KernelOvershoot(double stretch) {
  double worst = 0;
  for (int i = 0; i < 200; ++i) {
    const double phase = i / 200.0;
    double negative = 0, total = 0;
    // The range must cover three stretched lobes plus the phase. The strongest reduction used, 100
    // -> 37, needs about 8.1 + 1, so 12 is enough; a much stronger one would need a wider range.
    for (int k = -12; k <= 12; ++k) {
      const double w = LanczosKernel((k + phase) / stretch);
      total += w;
      double below = 0;
      // A partial sum from one end is the share of the window lying across the step. Where it is
      // negative, the result undershoots by that fraction of the step's height.
      for (int j = -12; j <= k; ++j) below += LanczosKernel((j + phase) / stretch);
      negative = std::max(negative, -below);
    }
    // Sampled kernel values do not sum exactly to the stretch, so the lobe is divided by the
    // total, as normalised taps would be.
    worst = std::max(worst, negative / total);
  }
  return worst;
}

struct StepCase {
  int from, to;
};
class Step : public ::testing::TestWithParam<StepCase> {};
TEST_P(Step, RingsNoMoreThanTheKernelAndIsFlatAwayFromTheEdge) {
  const StepCase c = GetParam();
  // These levels leave 64 below and 63 above, so the ringing is not cut off by the byte range.
  const int low = 64, high = 192, edge = c.from / 2;
  TBitmap32 source(c.from, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < c.from; ++x) {
      const auto v = std::uint8_t(x < edge ? low : high);
      source.SetPixel(x, y, Color32(v, v, v));
    }
  const TBitmap32 out = Resized(source, c.to, 2);
  const double factor = double(c.to) / c.from;
  const double stretch = std::max(1.0, 1.0 / factor);
  const double ring = (high - low) * KernelOvershoot(stretch) + 1.0;  // + rounding and phase grid
  for (int x = 0; x < c.to; ++x) {
    const int v = RedComponent(out.Pixel(x, 1));
    EXPECT_GE(v, low - ring) << "x " << x;
    EXPECT_LE(v, high + ring) << "x " << x;
    // Measured from the picture's left border, without the half-pixel shift, because the edge lies
    // between two pixels. For 100 -> 50 the edge is at 50 and the reach is 6: x = 21 has centre 43
    // and must be exactly low, while x = 22 has centre 45 and may ring.
    const double centre = (x + 0.5) / factor;
    if (centre + 3 * stretch < edge) {
      EXPECT_EQ(v, low) << "x " << x;
    }
    if (centre - 3 * stretch > edge) {
      EXPECT_EQ(v, high) << "x " << x;
    }
  }
  // It does ring: a kernel that never went negative would blur instead.
  int lowest = 255;
  for (int x = 0; x < c.to; ++x) lowest = std::min(lowest, int(RedComponent(out.Pixel(x, 0))));
  EXPECT_LT(lowest, low);
}
INSTANTIATE_TEST_SUITE_P(Factors, Step,
                         ::testing::Values(StepCase{100, 37}, StepCase{100, 50}, StepCase{20, 53}, StepCase{30, 90}));

TEST(Lanczos, EmptySourceClearsTheTarget) {
  // Starts from all bits set, so a target left untouched would fail.
  TBitmap32 target = Filled(3, 2, 0xFFFFFFFF);
  ResampleLanczos(TBitmap32(), target);
  EXPECT_TRUE(target.SamePixels(Filled(3, 2, 0)));
}
}  // namespace
