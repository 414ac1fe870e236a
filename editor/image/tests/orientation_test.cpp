#include <gtest/gtest.h>

#include "NumberedPixels.h"
#include "Orientation.h"

namespace {
// Where stored pixel (x, y) of a w x h picture is once upright.
struct Way {
  int orientation;
  int (*ux)(int x, int y, int w, int h);
  int (*uy)(int x, int y, int w, int h);
};
void PrintTo(const Way& w, std::ostream* os) { *os << "orientation " << w.orientation; }

class Ways : public ::testing::TestWithParam<std::tuple<Way, std::pair<int, int>>> {};
TEST_P(Ways, EveryStoredPixelLandsUpright) {
  const auto& [way, size] = GetParam();
  const auto [w, h] = size;
  const TBitmap32 stored = Numbered(w, h);
  TBitmap32 upright = stored;
  MakeUpright(upright, way.orientation);
  const bool swapped = way.orientation >= 5;
  ASSERT_EQ(upright.Width(), swapped ? h : w);
  ASSERT_EQ(upright.Height(), swapped ? w : h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(upright.Pixel(way.ux(x, y, w, h), way.uy(x, y, w, h)), stored.Pixel(x, y)) << x << "," << y;
  EXPECT_EQ(stored.Pixel(0, 0), Numbered(w, h).Pixel(0, 0)) << "the stored copy is untouched";
}

const Way kWays[] = {
    {1, [](int x, int, int, int) { return x; }, [](int, int y, int, int) { return y; }},
    {2, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int) { return y; }},
    {3, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int h) { return h - 1 - y; }},
    {4, [](int x, int, int, int) { return x; }, [](int, int y, int, int h) { return h - 1 - y; }},
    {5, [](int, int y, int, int) { return y; }, [](int x, int, int, int) { return x; }},
    {6, [](int, int y, int, int h) { return h - 1 - y; }, [](int x, int, int, int) { return x; }},
    {7, [](int, int y, int, int h) { return h - 1 - y; }, [](int x, int, int w, int) { return w - 1 - x; }},
    {8, [](int, int y, int, int) { return y; }, [](int x, int, int w, int) { return w - 1 - x; }},
};
INSTANTIATE_TEST_SUITE_P(AllEight, Ways,
                         ::testing::Combine(::testing::ValuesIn(kWays),
                                            ::testing::Values(std::pair{1, 1}, std::pair{7, 3}, std::pair{130, 37},
                                                              std::pair{37, 130})));

TEST(Orientation, ValuesOutsideTheEightLeaveThePixels) {
  for (int value : {0, 9, -1, 65535}) {
    TBitmap32 image = Numbered(5, 3);
    MakeUpright(image, value);
    EXPECT_TRUE(image.SamePixels(Numbered(5, 3))) << value;
  }
}
}  // namespace
