#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "Bitmap32.h"
#include "PixelPool.h"

namespace {
constexpr std::size_t kBig = pixelpool::kMinKeptBytes * 2;

struct PoolTest : ::testing::Test {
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
  void* second = pixelpool::Acquire(kBig - 64, again);
  EXPECT_EQ(second, first);
  EXPECT_EQ(again, kBig);
  EXPECT_EQ(pixelpool::KeptBytes(), 0u);
  pixelpool::Release(second, again);
  const pixelpool::Counts after = pixelpool::Handed();
  EXPECT_EQ(after.FreshBlocks - before.FreshBlocks, 1u);
  EXPECT_EQ(after.FreshBytes - before.FreshBytes, kBig);
  EXPECT_EQ(after.ReusedBlocks - before.ReusedBlocks, 1u);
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
  EXPECT_EQ(block == kept, c.reused);
  EXPECT_GE(capacity, c.asked);
  pixelpool::Release(block, capacity);
}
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
  for (int i = 0; i <= pixelpool::kMaxKeptBlocks; ++i) {
    std::size_t capacity = 0;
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
  EXPECT_GT(pixelpool::KeptBytes(), 0u);
  pixelpool::Trim();
  EXPECT_EQ(pixelpool::KeptBytes(), 0u);
}

TEST_F(PoolTest, ABitmapReusesTheMemoryOfOneLetGoAndStartsCleared) {
  const TColor32* first = nullptr;
  {
    TBitmap32 a(1024, 1024);
    a.Clear(0x12345678);
    first = a.Bits();
  }
  TBitmap32 b(1024, 1024);
  EXPECT_EQ(static_cast<const TBitmap32&>(b).Bits(), first);
  for (std::size_t i = 0; i < b.PixelCount(); i += 4099) ASSERT_EQ(b.Bits()[i], 0u) << i;
}
