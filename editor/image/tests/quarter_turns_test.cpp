#include <gtest/gtest.h>

#include "NumberedPixels.h"
#include "QuarterTurns.h"

namespace {
TBitmap32 Turned(const TBitmap32& source, QuarterTurn turn) {
  TBitmap32 target;
  RotateQuarter(source, turn, target);
  return target;
}

struct TurnCase {
  QuarterTurn turn;
  int w, h;
};
class Turns : public ::testing::TestWithParam<TurnCase> {};
TEST_P(Turns, EveryPixelLandsWhereTheMappingSays) {
  const TurnCase c = GetParam();
  const TBitmap32 source = Numbered(c.w, c.h);
  const TBitmap32 out = Turned(source, c.turn);
  const bool swapped = c.turn != QuarterTurn::Turn180;
  // The sizes are asserted first because the positions calculated below are valid only in a target
  // of these dimensions. The 0 x 0 case ends here, as its loops do not run.
  ASSERT_EQ(out.Width(), swapped ? c.h : c.w);
  ASSERT_EQ(out.Height(), swapped ? c.w : c.h);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      int tx = 0, ty = 0;
      // For a 5 x 3 source, pixel (4, 0) goes to (2, 4) on a right turn, to (0, 0) on a left turn
      // and to (0, 2) on a half turn. Each mapping is one-to-one, so walking the source also
      // covers the whole target.
      switch (c.turn) {
        case QuarterTurn::Right90:
          tx = c.h - 1 - y, ty = x;
          break;
        case QuarterTurn::Left90:
          tx = y, ty = c.w - 1 - x;
          break;
        case QuarterTurn::Turn180:
          tx = c.w - 1 - x, ty = c.h - 1 - y;
          break;
      }
      ASSERT_EQ(out.Pixel(tx, ty), source.Pixel(x, y)) << x << "," << y;
    }
}
TEST_P(Turns, TheOppositeTurnGivesTheImageBack) {
  const TurnCase c = GetParam();
  // Left and right undo each other, and a half turn undoes itself.
  const QuarterTurn back = c.turn == QuarterTurn::Right90  ? QuarterTurn::Left90
                           : c.turn == QuarterTurn::Left90 ? QuarterTurn::Right90
                                                           : QuarterTurn::Turn180;
  const TBitmap32 source = Numbered(c.w, c.h);
  EXPECT_TRUE(Turned(Turned(source, c.turn), back).SamePixels(source));
}
// Sizes below, at and across the block size, and single rows and columns.
INSTANTIATE_TEST_SUITE_P(All, Turns,
                         ::testing::Values(TurnCase{QuarterTurn::Right90, 5, 3}, TurnCase{QuarterTurn::Left90, 5, 3},
                                           TurnCase{QuarterTurn::Turn180, 5, 3},
                                           TurnCase{QuarterTurn::Right90, 130, 70},
                                           TurnCase{QuarterTurn::Left90, 64, 129},
                                           TurnCase{QuarterTurn::Turn180, 131, 65},
                                           TurnCase{QuarterTurn::Right90, 1, 7}, TurnCase{QuarterTurn::Left90, 9, 1},
                                           TurnCase{QuarterTurn::Right90, 0, 0}));

TEST(QuarterTurns, RightTurnPutsTheTopLeftPixelTopRight) {
  TBitmap32 source(200, 100);
  source.Clear(Color32(0, 0, 0));
  source.SetPixel(0, 0, Color32(1, 2, 3, 4));
  const TBitmap32 out = Turned(source, QuarterTurn::Right90);
  EXPECT_EQ(out.Width(), 100);
  EXPECT_EQ(out.Height(), 200);
  EXPECT_EQ(out.Pixel(99, 0), Color32(1, 2, 3, 4));
}

TEST(QuarterTurns, ReusesATargetOfTheTurnedSizeAndReportsTheChange) {
  const TBitmap32 source = Numbered(30, 20);
  TBitmap32 target(20, 30);
  const TColor32* memory = target.Bits();
  int changes = 0;
  // Attached after construction, so only changes made by the rotation are counted. One call must
  // report once, not once per row or pixel.
  target.OnChange = [&] { ++changes; };
  RotateQuarter(source, QuarterTurn::Left90, target);
  EXPECT_EQ(target.Bits(), memory);
  EXPECT_EQ(changes, 1);
  // A left turn sends (0, 0) to (0, 30 - 1 - 0), the bottom left corner.
  EXPECT_EQ(target.Pixel(0, 29), source.Pixel(0, 0));
}
}  // namespace
