/*
 * Tests nearest-pixel scaling: first the mapping from a display index to a source index, then
 * whole pictures drawn by ResampleNearest. The picture tests use small sources whose values reveal
 * their row and column, so the expected tables show directly which source pixel was picked. They
 * also cover the origin and the background colour used outside the source.
 */
#include <gtest/gtest.h>

#include "NearestResampler.h"

struct IndexCase {
  int display;
  double scale;
  int expected;
};
class NearestIndex : public ::testing::TestWithParam<IndexCase> {};
TEST_P(NearestIndex, SamplesAtPixelCentres) {
  const IndexCase c = GetParam();
  EXPECT_EQ(NearestSourceIndex(c.display, c.scale), c.expected);
}
// The index is the whole part of (display + 0.5) / scale: 63 at 32 gives 63.5 / 32 = 1.98, so 1.
// As a float, 0.05 is slightly too large and 0.5 / 0.05f falls just below 10, yet 10 is expected,
// so a plain floor would fail.
INSTANTIATE_TEST_SUITE_P(All, NearestIndex,
                         ::testing::Values(IndexCase{0, 1.0, 0}, IndexCase{7, 1.0, 7}, IndexCase{0, 2.0, 0},
                                           IndexCase{1, 2.0, 0}, IndexCase{2, 2.0, 1}, IndexCase{63, 32.0, 1},
                                           IndexCase{64, 32.0, 2}, IndexCase{0, 0.5, 1}, IndexCase{1, 0.5, 3},
                                           IndexCase{0, float(1.0 / 3), 1}, IndexCase{2, float(1.0 / 3), 7},
                                           IndexCase{0, 0.05f, 10}, IndexCase{3, 0.05f, 70}));

namespace {
// The value is row * 100 + column + 1, so (0, 1) holds 101. Adding 1 keeps 0 free to stand for
// background.
TBitmap32 Numbered(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, TColor32(y * 100 + x + 1));
  return b;
}
}  // namespace

TEST(ResampleNearest, DoubleScaleRepeatsEachPixelTwice) {
  const TBitmap32 src = Numbered(2, 2);
  TBitmap32 out(4, 4);
  ResampleNearest(src, 2.0, 0, 0, 0xFF000000u, out);
  const TColor32 expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {101, 101, 102, 102}, {101, 101, 102, 102}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out.Pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(ResampleNearest, OriginShiftsAndBackgroundFillsBeyondTheImage) {
  const TBitmap32 src = Numbered(3, 2);
  TBitmap32 out(3, 3);
  // With the origin at column 1, display column 2 asks for source column 3, one past the last.
  ResampleNearest(src, 1.0, 1, 0, 0xFF000000u, out);
  const TColor32 bg = 0xFF000000u;
  const TColor32 expected[3][3] = {{2, 3, bg}, {102, 103, bg}, {bg, bg, bg}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(out.Pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(ResampleNearest, NegativeOriginShowsBackgroundFirst) {
  const TBitmap32 src = Numbered(1, 1);
  TBitmap32 out(2, 2);
  ResampleNearest(src, 1.0, -1, -1, 0xFF000000u, out);
  EXPECT_EQ(out.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(out.Pixel(1, 1), 1u);
}

TEST(ResampleNearest, ThirdScalePicksTheMiddlePixelOfEachThree) {
  const TBitmap32 src = Numbered(9, 3);
  TBitmap32 out(3, 1);
  // The centres fall on source columns 1, 4 and 7 and on row 1, hence 102, 105 and 108.
  ResampleNearest(src, float(1.0 / 3), 0, 0, 0, out);
  EXPECT_EQ(out.Pixel(0, 0), 102u);
  EXPECT_EQ(out.Pixel(1, 0), 105u);
  EXPECT_EQ(out.Pixel(2, 0), 108u);
}
