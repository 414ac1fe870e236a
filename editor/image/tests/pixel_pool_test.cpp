/*
 * Tests the pool that keeps large pixel blocks for reuse, first through its own functions and then
 * through TBitmap32, which draws its memory from it. A block goes round in a circle: Acquire hands
 * it out with its real capacity, Release takes it back with that capacity, and a later Acquire may
 * return the same address. The pool is shared state, so PoolTest empties it around each test. Its
 * counters are compared as differences from a reading taken earlier in the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Bitmap32.h"
#include "PixelPool.h"

namespace {
// Twice the smallest kept size, so a block of half this size would still be large enough to keep.
constexpr std::size_t kBig = pixelpool::kMinKeptBytes * 2;

struct PoolTest : ::testing::Test {
  // Blocks left by an earlier test could serve a request here and upset the expected byte counts
  // and addresses.
  void SetUp() override { pixelpool::Trim(); }
  void TearDown() override { pixelpool::Trim(); }
};
}  // namespace

TEST_F(PoolTest, ABlockLetGoIsTheNextOneHandedOut) {
  const pixelpool::Counts before = pixelpool::Handed();
  std::size_t capacity = 0;
  void* first = pixelpool::Acquire(kBig, capacity);
  pixelpool::Release(first, capacity);
  EXPECT_EQ(pixelpool::KeptBytes(), kBig);
  std::size_t again = 0;
  // A slightly smaller request gets the whole block, and the capacity reported is the block's, not
  // the size asked for. That capacity is what has to go back to Release.
  void* second = pixelpool::Acquire(kBig - 64, again);
  EXPECT_EQ(second, first);
  EXPECT_EQ(again, kBig);
  // A block in use no longer counts as kept.
  EXPECT_EQ(pixelpool::KeptBytes(), 0u);
  pixelpool::Release(second, again);
  const pixelpool::Counts after = pixelpool::Handed();
  EXPECT_EQ(after.FreshBlocks - before.FreshBlocks, 1u);
  EXPECT_EQ(after.FreshBytes - before.FreshBytes, kBig);
  EXPECT_EQ(after.ReusedBlocks - before.ReusedBlocks, 1u);
  // Reuse is counted by the block's capacity, so the full kBig is added although 64 bytes fewer
  // were requested.
  EXPECT_EQ(after.ReusedBytes - before.ReusedBytes, kBig);
}

// Which kept block a request gets: one that fits and wastes at most half.
struct FitCase {
  const char* name;
  std::size_t kept, asked;
  bool reused;
};
class PoolFits : public PoolTest, public ::testing::WithParamInterface<FitCase> {};
TEST_P(PoolFits, KeptBlockServesOnlyRequestsItFits) {
  const FitCase& c = GetParam();
  std::size_t keptCapacity = 0;
  void* kept = pixelpool::Acquire(c.kept, keptCapacity);
  pixelpool::Release(kept, keptCapacity);
  std::size_t capacity = 0;
  void* block = pixelpool::Acquire(c.asked, capacity);
  // Only the addresses are compared; the released block is not read.
  EXPECT_EQ(block == kept, c.reused);
  EXPECT_GE(capacity, c.asked);
  pixelpool::Release(block, capacity);
}
// A request for exactly half wastes half and is still served, while one byte less is not. One byte
// more than the block holds cannot fit.
INSTANTIATE_TEST_SUITE_P(All, PoolFits,
                         ::testing::Values(FitCase{"Same", kBig, kBig, true}, FitCase{"HalfOfIt", kBig, kBig / 2, true},
                                           FitCase{"LessThanHalf", kBig, kBig / 2 - 1, false},
                                           FitCase{"Larger", kBig, kBig + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolTest, SmallBlocksGoStraightBack) {
  std::size_t capacity = 0;
  void* block = pixelpool::Acquire(pixelpool::kMinKeptBytes - 1, capacity);
  pixelpool::Release(block, capacity);
  EXPECT_EQ(pixelpool::KeptBytes(), 0u);
}

TEST_F(PoolTest, KeepsAtMostItsBlockCountAndLetsTheSmallestGo) {
  std::vector<std::pair<void*, std::size_t>> blocks;
  // Takes one block more than the pool may keep, all before the first release so that none is
  // reused. The 4096-byte steps make the first block the single smallest.
  for (int i = 0; i <= pixelpool::kMaxKeptBlocks; ++i) {
    std::size_t capacity = 0;
    // emplace_back takes capacity by reference and reads it when building the pair, after Acquire
    // has filled it in. Passing it by value could store the old zero.
    blocks.emplace_back(pixelpool::Acquire(pixelpool::kMinKeptBytes + std::size_t(i) * 4096, capacity), capacity);
  }
  std::size_t total = 0;
  for (auto [block, capacity] : blocks) {
    pixelpool::Release(block, capacity);
    total += capacity;
  }
  EXPECT_EQ(pixelpool::KeptBytes(), total - blocks.front().second);
}

TEST_F(PoolTest, ActivityChangesWithEveryLargeBlockAndTrimEmptiesThePool) {
  const auto before = pixelpool::Activity();
  std::size_t capacity = 0;
  void* block = pixelpool::Acquire(kBig, capacity);
  pixelpool::Release(block, capacity);
  EXPECT_NE(pixelpool::Activity(), before);
  // Makes sure that Trim has something to empty.
  EXPECT_GT(pixelpool::KeptBytes(), 0u);
  pixelpool::Trim();
  EXPECT_EQ(pixelpool::KeptBytes(), 0u);
}

TEST_F(PoolTest, ABitmapReusesTheMemoryOfOneLetGoAndStartsCleared) {
  const TColor32* first = nullptr;
  {
    // The inner scope ends this bitmap's life, and so returns its block, before the next bitmap
    // asks for one.
    TBitmap32 a(1024, 1024);
    a.Clear(0x12345678);
    first = a.Bits();
  }
  TBitmap32 b(1024, 1024);
  EXPECT_EQ(static_cast<const TBitmap32&>(b).Bits(), first);
  // A sample of 256 pixels is enough here. The stride is 4 * 1024 + 3, so each step moves four
  // rows down and three columns along instead of staying in one column.
  for (std::size_t i = 0; i < b.PixelCount(); i += 4099) ASSERT_EQ(b.Bits()[i], 0u) << i;
}

// A reused block holds the pixels of its last owner: every row must be
// cleared however many threads share the clearing.
class ClearedBy : public PoolTest, public ::testing::WithParamInterface<int> {};
TEST_P(ClearedBy, ABitmapSizedOnADirtyBlockIsClearedWhole) {
  constexpr int kWidth = 1031, kHeight = 1021;  // rows the threads cannot share evenly
  const TColor32* first = nullptr;
  {
    TBitmap32 dirty(kWidth, kHeight);
    dirty.Clear(0xFFFFFFFF);
    first = dirty.Bits();
  }
  TBitmap32 b;
  b.SetSize(kWidth, kHeight, GetParam());
  const TBitmap32& view = b;
  // Without the same block the zeros below might come from fresh memory and would prove nothing
  // about clearing.
  ASSERT_EQ(view.Bits(), first);
  EXPECT_TRUE(std::all_of(view.Bits(), view.Bits() + view.PixelCount(), [](TColor32 c) { return c == 0; }));
}
INSTANTIATE_TEST_SUITE_P(Threads, ClearedBy, ::testing::Values(1, 2, 3, 8, 0),
                         [](const auto& info) { return "Threads" + std::to_string(info.param); });

// Warming puts blocks in the pool for the next requests of their size, and
// never more than the pool keeps.
struct WarmCase {
  const char* name;
  std::size_t bytes;
  int blocks;
  int kept;
};
class Warming : public PoolTest, public ::testing::WithParamInterface<WarmCase> {};
TEST_P(Warming, KeepsWhatThePoolWouldKeepForTheNextRequests) {
  const WarmCase& c = GetParam();
  pixelpool::Warm(c.bytes, c.blocks, 4);
  EXPECT_EQ(pixelpool::KeptBytes(), c.bytes * std::size_t(c.kept));
  const pixelpool::Counts before = pixelpool::Handed();
  std::vector<std::pair<void*, std::size_t>> taken;
  // The blocks are held until all are taken, so one block cannot be counted twice as reused.
  for (int i = 0; i < c.kept; ++i) {
    std::size_t capacity = 0;
    taken.emplace_back(pixelpool::Acquire(c.bytes, capacity), capacity);
  }
  EXPECT_EQ(pixelpool::Handed().ReusedBlocks - before.ReusedBlocks, std::uint64_t(c.kept));
  for (auto [block, capacity] : taken) pixelpool::Release(block, capacity);
}
// Two blocks of half the limit plus one byte exceed the limit together, so just one of the three
// stays.
INSTANTIATE_TEST_SUITE_P(All, Warming,
                         ::testing::Values(WarmCase{"ThreeBlocks", kBig, 3, 3},
                                           WarmCase{"OnlyWhatFitsTheLimit", pixelpool::kMaxKeptBytes / 2 + 1, 3, 1},
                                           WarmCase{"TooSmallToKeep", pixelpool::kMinKeptBytes - 1, 2, 0},
                                           WarmCase{"LargerThanThePool", pixelpool::kMaxKeptBytes + 1, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
