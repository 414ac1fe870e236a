// Blocks made ready ahead of a request wait in the pixel pool, where the
// request takes them; sizes the pool does not keep are not prepared at all.
#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

#include "BlockPreparer.h"
#include "PixelPool.h"

namespace {

constexpr std::size_t kMB = std::size_t(1) << 20;

struct TCountsDelta {
  std::uint64_t Fresh = 0, Reused = 0;
};

// Prepares `prepared`, letting the preparation end by itself or stopping
// it at once, then acquires `asked` as a request would; what the pool handed
// out for the request.
TCountsDelta PrepareThenAsk(const std::vector<std::size_t>& prepared, const std::vector<std::size_t>& asked,
                            bool stopAtOnce) {
  pixelpool::Trim();
  const pixelpool::Counts before = pixelpool::Handed();
  {
    TBlockPreparer preparer;
    preparer.Start(prepared);
    preparer.Start(prepared);  // a second start while one runs prepares nothing more
    if (!stopAtOnce) {
      std::size_t all = 0;
      for (std::size_t size : prepared) all += size >= pixelpool::kMinKeptBytes ? size : 0;
      // The state it ends in, not a time: every block back in the pool.
      while (pixelpool::KeptBytes() < all) std::this_thread::yield();
    }
  }  // the destructor stops a preparation still running
  const pixelpool::Counts afterPreparing = pixelpool::Handed();
  EXPECT_EQ(afterPreparing.ReusedBlocks, before.ReusedBlocks);
  std::vector<std::pair<void*, std::size_t>> taken;
  for (std::size_t size : asked) {
    std::size_t capacity = 0;
    taken.emplace_back(pixelpool::Acquire(size, capacity), capacity);
  }
  const pixelpool::Counts after = pixelpool::Handed();
  for (const auto& [block, capacity] : taken) pixelpool::Release(block, capacity);
  pixelpool::Trim();
  return {after.FreshBlocks - afterPreparing.FreshBlocks, after.ReusedBlocks - afterPreparing.ReusedBlocks};
}

}  // namespace

TEST(BlockPreparer, TheRequestTakesThePreparedBlocksFromThePool) {
  struct Case {
    const char* name;
    std::vector<std::size_t> prepared, asked;
    std::uint64_t reused;  // the rest of what is asked for comes afresh
  };
  const std::vector<Case> cases = {
      {"input with room and output", {16 * kMB, 12 * kMB}, {16 * kMB, 12 * kMB}, 2},
      {"output first", {12 * kMB, 16 * kMB}, {16 * kMB, 12 * kMB}, 2},
      {"one of two prepared", {12 * kMB}, {16 * kMB, 12 * kMB}, 1},
      {"too small for the pool", {100 << 10}, {kMB}, 0},
      {"nothing asked for", {}, {16 * kMB}, 0},
  };
  for (const Case& c : cases)
    for (bool stopAtOnce : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (stopAtOnce ? ", stopped at once" : ""));
      const TCountsDelta delta = PrepareThenAsk(c.prepared, c.asked, stopAtOnce);
      // Stopped at once, the blocks are still taken, only not touched.
      EXPECT_EQ(delta.Reused, c.reused);
      EXPECT_EQ(delta.Fresh, c.asked.size() - c.reused);
    }
}

TEST(BlockPreparer, StartedOnlyForSizesThePoolKeeps) {
  TBlockPreparer preparer;
  preparer.Start({1000, pixelpool::kMaxKeptBytes + 1});
  EXPECT_FALSE(preparer.Started());
  preparer.Start({pixelpool::kMinKeptBytes});
  EXPECT_TRUE(preparer.Started());
  preparer.Finish();
  EXPECT_FALSE(preparer.Started());
  pixelpool::Trim();
}
