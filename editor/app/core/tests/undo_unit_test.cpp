/*
 * Checks the undo history through its positions, its stored pixels and the memory it lets go.
 * Index is the state on show, Top the last one redo can reach, and slots above Top hold
 * placeholders; Push writes after Index and drops what lay above, while StepBack and StepForward
 * move Index and hand back the state there. States share pixels with the image they were recorded
 * from, so several tests write to that image afterwards and compare the state with what was
 * recorded. The last two tests read the pixel pool's kept bytes to see when states are freed, and
 * trim the pool first so that the count starts at zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "PixelPool.h"
#include "UndoUnit.h"

namespace {
TBitmap32 Image(int w, int h, TColor32 fill) {
  TBitmap32 b(w, h);
  b.Clear(fill);
  return b;
}
// Recognises a placeholder by its size alone, so a test that wants to prove a slot was released
// has to fill it with images of another size.
bool IsPlaceholder(const TBitmap32& b) {
  return b.Width() == TUndoUnit::kPlaceholderSize && b.Height() == TUndoUnit::kPlaceholderSize;
}
// Called after each operation of a script, so a broken order of Index, Top and SlotCount is caught
// at the step that caused it, even if a later step would put it right.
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
        // Neither CanUndo nor CanRedo is asked first, so a script must have a state to move to at
        // each 'b' and 'f'.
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
// A history starts with 4 slots and grows when a push needs another: spppp reaches index 4 and so
// 5 slots. In spppbbp the index runs 0, 1, 2, 3, 2, 1 and the last push makes 2 the top, while the
// slot count stays 4. Reset leaves Index and Top alone, so sppbr ends at 1 and 2 with undo and
// redo both possible.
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

// State 11 is on show when 13 is pushed, so 13 replaces 12 in slot 2 and stepping back finds 11
// and then 10.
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

// Without a base the first push goes to slot 1. Five pushes reach index 5, four steps back leave
// 1, and the last push lands at 2. Slots 3 to 5 held real states and must be released, not just
// put out of redo's reach.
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
  // One slot for the base and one for each push: no old state is dropped to make room.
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
  // The image shares its pixels with slot 1 up to this write, so it has to get pixels of its own
  // here, or the recorded colour 5 would turn into 6.
  image.Clear(6);
  EXPECT_EQ(u.Slot(1).Pixel(1, 1), 5u);
}

TEST(UndoUnit, RecordingAStateSharesThePixels) {
  TUndoUnit u;
  const TBitmap32 opened = Image(4, 3, 21);
  u.SetBase(opened);
  EXPECT_TRUE(u.Slot(0).SharesPixelsWith(opened));
  const TBitmap32 changed = Image(4, 3, 22);
  u.Push(changed);
  EXPECT_TRUE(u.Slot(1).SharesPixelsWith(changed));
  EXPECT_TRUE(u.StepBack().SharesPixelsWith(opened));
}

// Every way of writing to an image on show that shares a state's pixels.
struct WriteCase {
  const char* name;
  void (*write)(TBitmap32&);
};
class UndoStateUnderWrites : public ::testing::TestWithParam<WriteCase> {};
TEST_P(UndoStateUnderWrites, ChangingTheShownImageLeavesTheStateBitExact) {
  TUndoUnit u;
  TBitmap32 shown(5, 4);
  // The constant 9 keeps each pixel different from 0, so the ScanLine case, which writes a 0,
  // makes a real change.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) shown.SetPixel(x, y, Color32(std::uint8_t(x), std::uint8_t(y), 9, std::uint8_t(x * y)));
  // Copied before SetBase because shown is not const: its Bits is the writable form, which would
  // give shown its own pixels and end the sharing that the write under test has to deal with.
  const std::vector<TColor32> recorded(shown.Bits(), shown.Bits() + shown.PixelCount());
  u.SetBase(shown);
  GetParam().write(shown);
  const TBitmap32& state = u.Slot(0);
  EXPECT_FALSE(state.SharesPixelsWith(shown));
  ASSERT_EQ(state.PixelCount(), recorded.size());
  EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), state.Bits()));
  // Guards against a write that changes nothing. It also requires SetSize(5, 4) to alter the
  // content although the size stays the same.
  EXPECT_FALSE(state.SamePixels(shown));
}
INSTANTIATE_TEST_SUITE_P(All, UndoStateUnderWrites,
                         ::testing::Values(WriteCase{"SetPixel", [](TBitmap32& b) { b.SetPixel(4, 3, 1); }},
                                           WriteCase{"Bits", [](TBitmap32& b) { b.Bits()[0] ^= 0xFF; }},
                                           WriteCase{"ScanLine", [](TBitmap32& b) { b.ScanLine(2)[1] = 0; }},
                                           WriteCase{"Clear", [](TBitmap32& b) { b.Clear(0xDEADBEEF); }},
                                           WriteCase{"SetSize", [](TBitmap32& b) { b.SetSize(5, 4); }},
                                           WriteCase{"SetSizeOther", [](TBitmap32& b) { b.SetSize(2, 2); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window's life driven at random against a model that keeps deep copies:
// changes in place, changes of size, pushes, undos and redos, with the
// image on show checked bit for bit after every step.
TEST(UndoUnit, LongSequencesWithSizeChangesStayExact) {
  std::uint32_t seed = 12345;
  // The fixed seed and wrapping 32-bit arithmetic give the same numbers on each run. The low 8
  // bits are shifted out because in a generator of this kind they repeat after short cycles.
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  // Takes a const reference, so reading the pixels does not split them from a state that shares
  // them.
  auto deep = [](const TBitmap32& b) { return std::vector<TColor32>(b.Bits(), b.Bits() + b.PixelCount()); };
  TUndoUnit u;
  TBitmap32 shown = Image(7, 5, 1);
  u.SetBase(shown);
  std::vector<std::pair<std::pair<int, int>, std::vector<TColor32>>> model{{{7, 5}, deep(shown)}};
  int index = 0;
  for (int step = 0; step < 3000; ++step) {
    switch (next(5)) {
      case 0:  // a change in place, recorded
        shown.SetPixel(int(next(std::uint32_t(shown.Width()))), int(next(std::uint32_t(shown.Height()))),
                       TColor32(step));
        u.Push(shown);
        break;
      case 1: {  // a change of size (resize, rotate, paste) into a new image
        TBitmap32 made(1 + int(next(9)), 1 + int(next(9)));
        made.Clear(TColor32(step) * 7u);
        shown = std::move(made);
        u.Push(shown);
        break;
      }
      case 2:
        if (u.CanUndo()) {
          // The image now shares the state's pixels, so a later change in place is made while the
          // history still holds them.
          shown = u.StepBack();
          --index;
        }
        // Moving through the history records nothing, so the model update after the switch is
        // skipped.
        continue;
      case 3:
        if (u.CanRedo()) {
          shown = u.StepForward();
          ++index;
        }
        continue;
      default:  // a filter that changes every pixel
        for (int y = 0; y < shown.Height(); ++y)
          for (int x = 0; x < shown.Width(); ++x) shown.ScanLine(y)[x] += 0x01010101u;
        u.Push(shown);
        break;
    }
    // Makes the same cut as Push: entries past index go and the new state becomes the last. With
    // index 2 and five entries, three are kept and the new one becomes entry 3, which is why index
    // is raised afterwards.
    model.resize(std::size_t(index) + 1);
    model.push_back({{shown.Width(), shown.Height()}, deep(shown)});
    ++index;
    ASSERT_EQ(u.Index(), index);
    ASSERT_EQ(u.Top(), index);
  }
  // Every recorded state, walked back and forth, is what it was.
  for (int i = u.Index(); i >= 0; --i) {
    // The first round reads the state on show without moving. From then on each StepBack brings
    // Index down to i, so model entry i is the one to match.
    const TBitmap32& state = i == u.Index() ? u.Slot(i) : u.StepBack();
    ASSERT_EQ(std::make_pair(state.Width(), state.Height()), model[std::size_t(i)].first) << i;
    ASSERT_EQ(deep(state), model[std::size_t(i)].second) << i;
  }
  // Starting from state 0, this also reaches states above the index where the random steps ended,
  // which the walk back did not visit.
  while (u.CanRedo()) {
    const TBitmap32& state = u.StepForward();
    ASSERT_EQ(deep(state), model[std::size_t(u.Index())].second) << u.Index();
  }
}

// Large enough for the pixel pool to keep once it is let go.
constexpr int kPoolSide = 1024;
// The cast on the first factor makes the whole product a size_t. At four bytes a pixel it comes to
// 1024 * 1025 * 4 = 4,198,400 bytes.
constexpr std::size_t kPoolSizedBytes = std::size_t(kPoolSide) * (kPoolSide + 1) * sizeof(TColor32);
TBitmap32 PoolSizedImage(TColor32 fill) { return Image(kPoolSide, kPoolSide + 1, fill); }

// The images are temporaries, which leaves the history as the last holder of their pixels.
// Stepping back frees nothing, since redo may still need states 1 and 2, so the pool's count stays
// 0. The push at index 0 cuts both and two blocks reach the pool; state 0 is still held and not
// counted.
TEST(UndoUnit, ACutFreesTheStatesRedoCouldHaveReached) {
  pixelpool::Trim();
  TUndoUnit u;
  u.SetBase(PoolSizedImage(1));
  u.Push(PoolSizedImage(2));
  u.Push(PoolSizedImage(3));
  u.StepBack();
  u.StepBack();
  EXPECT_EQ(pixelpool::KeptBytes(), 0u);
  u.Push(Image(2, 2, 4));  // states 1 and 2 go
  EXPECT_EQ(pixelpool::KeptBytes(), 2 * kPoolSizedBytes);
  // Empties the pool again so that the kept blocks do not carry over into a later test.
  pixelpool::Trim();
}

TEST(UndoUnit, ResetAndDestructionFreeEveryState) {
  pixelpool::Trim();
  {
    // The inner scope ends the history's life before the last check, which then counts the block
    // of the second base.
    TUndoUnit u;
    u.SetBase(PoolSizedImage(1));
    // Reset gives up the base's block to the pool. The next image has the same size and takes that
    // block out again, which brings the count back to 0.
    u.Reset();
    EXPECT_EQ(pixelpool::KeptBytes(), kPoolSizedBytes);
    u.SetBase(PoolSizedImage(2));  // the kept block again
    EXPECT_EQ(pixelpool::KeptBytes(), 0u);
  }
  EXPECT_EQ(pixelpool::KeptBytes(), kPoolSizedBytes);
  pixelpool::Trim();
}
