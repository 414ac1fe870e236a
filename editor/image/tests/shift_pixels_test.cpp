// Pixels moved within their bitmap, in every direction.
#include <gtest/gtest.h>

#include "ShiftPixels.h"

namespace {
TColor32 At(int x, int y) { return Color32(std::uint8_t(x), std::uint8_t(y), 1); }

TBitmap32 Numbered(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, At(x, y));
  return b;
}
}  // namespace

struct Shift {
  int dx, dy;
};
class ShiftTable : public ::testing::TestWithParam<Shift> {};
TEST_P(ShiftTable, EachPixelComesFromItsPlaceAndTheUncoveredKeepTheirs) {
  const int w = 9, h = 7, dx = GetParam().dx, dy = GetParam().dy;
  TBitmap32 b = Numbered(w, h);
  ShiftPixels(b, dx, dy);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool covered = x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h;
      EXPECT_EQ(b.Pixel(x, y), covered ? At(x + dx, y + dy) : At(x, y)) << x << "," << y;
    }
}
INSTANTIATE_TEST_SUITE_P(All, ShiftTable,
                         ::testing::Values(Shift{1, 0}, Shift{-1, 0}, Shift{0, 1}, Shift{0, -1}, Shift{3, 2},
                                           Shift{-3, 2}, Shift{3, -2}, Shift{-4, -5}, Shift{8, 6}, Shift{0, 0}));

TEST(ShiftPixels, AMoveAsLargeAsTheBitmapLeavesItAsItWas) {
  TBitmap32 b = Numbered(4, 3);
  ShiftPixels(b, 4, 0);
  ShiftPixels(b, 0, -3);
  EXPECT_TRUE(b.SamePixels(Numbered(4, 3)));
}
