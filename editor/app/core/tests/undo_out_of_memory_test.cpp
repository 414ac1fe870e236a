// Runs history operations with every allocation of theirs failing in turn:
// each failure must leave the history and the image exactly as they were,
// and the operations that only share pixels must need no memory at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "UndoUnit.h"

namespace {
int gAllocationsUntilFailure = -1;  // -1: never fail
}

void* operator new(std::size_t size) {
  if (gAllocationsUntilFailure == 0) throw std::bad_alloc();
  if (gAllocationsUntilFailure > 0) --gAllocationsUntilFailure;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
// Sizes and pixel values, copied out: shared blocks would hide a write.
struct Picture {
  int width, height;
  std::vector<TColor32> pixels;
  bool operator==(const Picture&) const = default;
};
Picture Copy(const TBitmap32& b) {
  const TColor32* p = b.Bits();
  return {b.Width(), b.Height(), std::vector<TColor32>(p, p + b.PixelCount())};
}
struct Snapshot {
  int index, top;
  std::vector<Picture> slots;
  Picture image;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const TUndoUnit& u, const TBitmap32& image) {
  Snapshot s{u.Index(), u.Top(), {}, Copy(image)};
  for (int i = 0; i < u.SlotCount(); ++i) s.slots.push_back(Copy(u.Slot(i)));
  return s;
}
TBitmap32 Image(TColor32 fill) {
  TBitmap32 b(3, 2);
  b.Clear(fill);
  return b;
}
// A window's history with states 0..3 shown at 2 (so a push releases a redo
// state), or at 3, where a push has to grow the slot array. The image is
// the one on show, sharing the current state's pixels.
struct Window {
  TUndoUnit undo;
  TBitmap32 image;
};
Window Prepared(bool atTop) {
  Window w;
  w.undo.SetBase(Image(1));
  w.undo.Push(Image(2));
  w.undo.Push(Image(3));
  w.undo.Push(Image(4));
  w.image = atTop ? w.undo.Slot(3) : w.undo.StepBack();
  return w;
}
}  // namespace

struct Operation {
  const char* name;
  bool atTop;
  bool needsMemory;
  std::function<void(Window&, const TBitmap32& change)> run;
  std::function<void(const Window&)> check;  // the outcome once it succeeds
};
class UndoOutOfMemory : public ::testing::TestWithParam<Operation> {};
TEST_P(UndoOutOfMemory, EveryFailingAllocationLeavesEverythingUnchanged) {
  const Operation& op = GetParam();
  int failures = 0;
  for (int n = 0;; ++n) {
    Window w = Prepared(op.atTop);
    const Snapshot before = Take(w.undo, w.image);
    const TBitmap32 change = Image(9);
    gAllocationsUntilFailure = n;
    bool threw = false;
    try {
      op.run(w, change);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    gAllocationsUntilFailure = -1;
    if (!threw) {
      op.check(w);
      break;
    }
    ++failures;
    EXPECT_TRUE(Take(w.undo, w.image) == before) << "allocation " << n;
  }
  if (op.needsMemory)
    EXPECT_GT(failures, 0);
  else
    EXPECT_EQ(failures, 0) << "needs no memory: it only shares pixels";
}

namespace {
void ExpectShown(const Window& w, int index, TColor32 fill) {
  EXPECT_EQ(w.undo.Index(), index);
  EXPECT_TRUE(w.undo.Slot(index).SamePixels(Image(fill)));
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    All, UndoOutOfMemory,
    ::testing::Values(
        Operation{"Push", false, false, [](Window& w, const TBitmap32& change) { w.undo.Push(change); },
                  [](const Window& w) {
                    ExpectShown(w, 3, 9);
                    EXPECT_FALSE(w.undo.CanRedo());
                  }},
        Operation{"PushGrowing", true, true, [](Window& w, const TBitmap32& change) { w.undo.Push(change); },
                  [](const Window& w) { ExpectShown(w, 4, 9); }},
        Operation{"SetBase", false, false, [](Window& w, const TBitmap32& change) { w.undo.SetBase(change); },
                  [](const Window& w) { EXPECT_TRUE(w.undo.Slot(0).SamePixels(Image(9))); }},
        Operation{"Reset", false, false, [](Window& w, const TBitmap32&) { w.undo.Reset(); },
                  [](const Window& w) { EXPECT_EQ(w.undo.Slot(2).Width(), TUndoUnit::kPlaceholderSize); }},
        Operation{"StepBackAndShow", false, false, [](Window& w, const TBitmap32&) { w.image = w.undo.StepBack(); },
                  [](const Window& w) {
                    ExpectShown(w, 1, 2);
                    EXPECT_TRUE(w.image.SharesPixelsWith(w.undo.Slot(1)));
                  }},
        // A change to the image on show needs pixels of its own: the state
        // it shared keeps its pixels whether or not memory is found.
        Operation{"ChangeShownImage", false, true, [](Window& w, const TBitmap32&) { w.image.SetPixel(1, 1, 77); },
                  [](const Window& w) {
                    EXPECT_EQ(w.image.Pixel(1, 1), 77u);
                    ExpectShown(w, 2, 3);
                  }},
        Operation{"ChangeAndPush", false, true,
                  [](Window& w, const TBitmap32&) {
                    w.image.Bits()[0] = 55;
                    w.undo.Push(w.image);
                  },
                  [](const Window& w) {
                    EXPECT_EQ(w.undo.Index(), 3);
                    EXPECT_EQ(w.undo.Slot(3).Pixel(0, 0), 55u);
                    EXPECT_EQ(w.undo.Slot(3).Pixel(1, 0), 3u);
                    EXPECT_TRUE(w.undo.Slot(2).SamePixels(Image(3)));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });
