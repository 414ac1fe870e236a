// Runs history operations with every allocation of theirs failing in turn and
// checks that each failure leaves the history exactly as it was.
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
struct Snapshot {
  int index, top;
  std::vector<TBitmap32> slots;
  bool operator==(const Snapshot& o) const {
    if (index != o.index || top != o.top || slots.size() != o.slots.size()) return false;
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (!slots[i].SamePixels(o.slots[i])) return false;
    return true;
  }
};
Snapshot Take(const TUndoUnit& u) {
  Snapshot s{u.Index(), u.Top(), {}};
  for (int i = 0; i < u.SlotCount(); ++i) s.slots.push_back(u.Slot(i));
  return s;
}
TBitmap32 Image(TColor32 fill) {
  TBitmap32 b(3, 2);
  b.Clear(fill);
  return b;
}
// History with states 0..3 shown at 2, so a push releases a redo state; the
// push from the top (state 3 of slots 0..3) has to grow the slot array.
TUndoUnit Prepared(bool atTop) {
  TUndoUnit u;
  u.SetBase(Image(1));
  u.Push(Image(2));
  u.Push(Image(3));
  u.Push(Image(4));
  if (!atTop) u.StepBack();
  return u;
}
}  // namespace

struct Operation {
  const char* name;
  bool atTop;
  std::function<void(TUndoUnit&)> run;
};
class UndoOutOfMemory : public ::testing::TestWithParam<Operation> {};
TEST_P(UndoOutOfMemory, EveryFailingAllocationLeavesTheHistoryUnchanged) {
  int failures = 0;
  for (int n = 0;; ++n) {
    TUndoUnit u = Prepared(GetParam().atTop);
    const Snapshot before = Take(u);
    gAllocationsUntilFailure = n;
    bool threw = false;
    try {
      GetParam().run(u);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    gAllocationsUntilFailure = -1;
    if (!threw) break;
    ++failures;
    EXPECT_TRUE(Take(u) == before) << "allocation " << n;
  }
  EXPECT_GT(failures, 0);
}
INSTANTIATE_TEST_SUITE_P(All, UndoOutOfMemory,
                         ::testing::Values(Operation{"Push", false, [](TUndoUnit& u) { u.Push(Image(9)); }},
                                           Operation{"PushGrowing", true, [](TUndoUnit& u) { u.Push(Image(9)); }},
                                           Operation{"SetBase", false, [](TUndoUnit& u) { u.SetBase(Image(9)); }},
                                           Operation{"Reset", false, [](TUndoUnit& u) { u.Reset(); }}),
                         [](const auto& info) { return std::string(info.param.name); });
