#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UndoUnit.h"

namespace {
TBitmap32 Image(int w, int h, TColor32 fill) {
  TBitmap32 b(w, h);
  b.Clear(fill);
  return b;
}
bool IsPlaceholder(const TBitmap32& b) {
  return b.Width() == TUndoUnit::kPlaceholderSize && b.Height() == TUndoUnit::kPlaceholderSize;
}
void ExpectInvariants(const TUndoUnit& u) {
  EXPECT_LE(0, u.Index());
  EXPECT_LE(u.Index(), u.Top());
  EXPECT_LT(u.Top(), u.SlotCount());
  for (int i = u.Top() + 1; i < u.SlotCount(); ++i) EXPECT_TRUE(IsPlaceholder(u.Slot(i))) << i;
}
}  // namespace

// One script per row: 'p' push (colour = step number), 'b' step back,
// 'f' step forward, 'r' reset, 's' set base; then the expected positions.
struct UndoScript {
  std::string name;
  std::string ops;
  int index, top, slots;
  bool canUndo, canRedo;
};
class UndoScripts : public ::testing::TestWithParam<UndoScript> {};
TEST_P(UndoScripts, PositionsAndSlots) {
  const UndoScript& s = GetParam();
  TUndoUnit u;
  int step = 0;
  for (char op : s.ops) {
    ++step;
    switch (op) {
      case 'p':
        u.Push(Image(2, 2, TColor32(step)));
        break;
      case 'b':
        u.StepBack();
        break;
      case 'f':
        u.StepForward();
        break;
      case 'r':
        u.Reset();
        break;
      case 's':
        u.SetBase(Image(3, 3, 1));
        break;
    }
    ExpectInvariants(u);
  }
  EXPECT_EQ(u.Index(), s.index);
  EXPECT_EQ(u.Top(), s.top);
  EXPECT_EQ(u.SlotCount(), s.slots);
  EXPECT_EQ(u.CanUndo(), s.canUndo);
  EXPECT_EQ(u.CanRedo(), s.canRedo);
}
INSTANTIATE_TEST_SUITE_P(All, UndoScripts,
                         ::testing::Values(UndoScript{"fresh", "", 0, 0, 4, false, false},
                                           UndoScript{"base_only", "s", 0, 0, 4, false, false},
                                           UndoScript{"one_push", "sp", 1, 1, 4, true, false},
                                           UndoScript{"push_back", "spb", 0, 1, 4, false, true},
                                           UndoScript{"push_back_forward", "spbf", 1, 1, 4, true, false},
                                           UndoScript{"two_push_back_push", "sppbp", 2, 2, 4, true, false},
                                           UndoScript{"three_back_twice_push", "spppbbp", 2, 2, 4, true, false},
                                           UndoScript{"grows_one_at_a_time", "spppp", 4, 4, 5, true, false},
                                           UndoScript{"reset_keeps_positions", "sppbr", 1, 2, 4, true, true}),
                         [](const auto& info) { return info.param.name; });

TEST(UndoUnit, NewSlotsArePlaceholders) {
  TUndoUnit u;
  for (int i = 0; i < u.SlotCount(); ++i) EXPECT_TRUE(IsPlaceholder(u.Slot(i)));
}

TEST(UndoUnit, PushAfterUndoDiscardsTheRedoState) {
  TUndoUnit u;
  u.SetBase(Image(2, 2, 10));
  u.Push(Image(2, 2, 11));
  u.Push(Image(2, 2, 12));
  u.StepBack();
  u.Push(Image(2, 2, 13));
  EXPECT_FALSE(u.CanRedo());
  EXPECT_EQ(u.Slot(2).Pixel(0, 0), 13u);
  EXPECT_EQ(u.StepBack().Pixel(0, 0), 11u);
  EXPECT_EQ(u.StepBack().Pixel(0, 0), 10u);
}

TEST(UndoUnit, PushReleasesEveryStateAboveTheNewTop) {
  TUndoUnit u;
  for (int i = 0; i < 5; ++i) u.Push(Image(4, 4, TColor32(i)));
  for (int i = 0; i < 4; ++i) u.StepBack();
  u.Push(Image(4, 4, 99));
  EXPECT_EQ(u.Top(), 2);
  for (int i = 3; i < u.SlotCount(); ++i) EXPECT_TRUE(IsPlaceholder(u.Slot(i))) << i;
}

TEST(UndoUnit, FiftyPushesKeepFiftyOneStatesAndWalkBackToTheBase) {
  TUndoUnit u;
  u.SetBase(Image(1, 1, 1000));
  for (int i = 1; i <= 50; ++i) u.Push(Image(1, 1, TColor32(1000 + i)));
  EXPECT_EQ(u.SlotCount(), 51);
  for (int i = 49; i >= 0; --i) EXPECT_EQ(u.StepBack().Pixel(0, 0), TColor32(1000 + i));
  EXPECT_FALSE(u.CanUndo());
  EXPECT_TRUE(u.CanRedo());
}

TEST(UndoUnit, EachStateKeepsItsOwnSize) {
  TUndoUnit u;
  u.SetBase(Image(40, 30, 1));
  u.Push(Image(80, 60, 2));
  const TBitmap32& back = u.StepBack();
  EXPECT_EQ(back.Width(), 40);
  EXPECT_EQ(back.Height(), 30);
  EXPECT_EQ(u.StepForward().Width(), 80);
}

TEST(UndoUnit, PushStoresACopy) {
  TUndoUnit u;
  TBitmap32 image = Image(2, 2, 5);
  u.Push(image);
  image.Clear(6);
  EXPECT_EQ(u.Slot(1).Pixel(1, 1), 5u);
}

TEST(UndoUnit, AnEqualStateStepsBackToTheSamePixels) {
  TUndoUnit u;
  const TBitmap32 image = Image(3, 3, 7);
  u.SetBase(image);
  u.Push(image);
  EXPECT_TRUE(u.StepBack().SamePixels(image));
}

TEST(UndoUnit, ResetReplacesStatesWithPlaceholders) {
  TUndoUnit u;
  u.SetBase(Image(5, 5, 1));
  u.Push(Image(5, 5, 2));
  u.Reset();
  for (int i = 0; i < u.SlotCount(); ++i) EXPECT_TRUE(IsPlaceholder(u.Slot(i)));
}

TEST(UndoUnit, SteppingPastTheEndsIsRefused) {
  TUndoUnit u;
  EXPECT_THROW(u.StepBack(), std::logic_error);
  EXPECT_THROW(u.StepForward(), std::logic_error);
  EXPECT_EQ(u.Index(), 0);
}
