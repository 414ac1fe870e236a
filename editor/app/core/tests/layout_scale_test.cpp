/*
 * Checks how design pixels are scaled, both by the DPI alone and by a factor that also takes in
 * how far measured texts grew. The larger growth wins, and the factor does not fall below 1.
 */
#include "LayoutScale.h"

#include <gtest/gtest.h>

TEST(LayoutScale, PixelsFollowTheDpiRoundedToTheNearest) {
  struct Case {
    int pixels, dpi, scaled;
  };
  // Scaling is by dpi / 96 and halves go away from zero: 122 at 120 is 152.5 and gives 153, while
  // -3 at 144 is -4.5 and gives -5.
  for (const Case& c : {Case{226, 96, 226}, Case{226, 144, 339}, Case{226, 192, 452}, Case{122, 120, 153},
                        Case{1, 144, 2}, Case{3, 120, 4}, Case{-3, 144, -5}, Case{0, 192, 0}, Case{32, 120, 40}})
    EXPECT_EQ(ScaledForDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

TEST(LayoutScale, TheDesignStaysExactAtItsOwnDpiAndFont) {
  const TLayoutScale scale(96, {{44, 13, 44, 13}, {190, 13, 190, 13}});
  for (int px : {0, 1, 7, 226, 1000}) EXPECT_EQ(scale(px), px);
}

TEST(LayoutScale, GrowsByTheDpiOrByWhatTheTextsGrewWhicheverIsMore) {
  struct Case {
    int dpi;
    std::vector<TLayoutScale::TextGrowth> texts;
    double factor;
  };
  const Case cases[] = {
      {144, {}, 1.5},
      {144, {{100, 13, 140, 19}}, 1.5},        // grew less than the screen
      {144, {{100, 13, 160, 19}}, 1.6},        // wider than the DPI alone
      {192, {{100, 13, 180, 30}}, 30.0 / 13},  // taller
      {120, {{0, 0, 50, 15}}, 1.25},           // nothing measured at design
      {72, {}, 1.0},                           // never smaller than drawn
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TLayoutScale(c.dpi, c.texts).Factor(), c.factor) << c.dpi;
  // 226 * 1.6 = 361.6, rounded to 362.
  EXPECT_EQ(TLayoutScale(144, {{100, 13, 160, 19}})(226), 362);
}
