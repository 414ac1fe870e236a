// Rows spread over the kept helper threads: every row exactly once, whoever
// calls, however often, and whatever a band throws.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ParallelRows.h"

namespace {

// How often each row was handed to the body.
std::vector<int> RowVisits(int rows, int threads) {
  std::vector<std::atomic<int>> visits(std::size_t(std::max(rows, 0)));
  ParallelRows(rows, threads, [&](int first, int last) {
    ASSERT_LE(0, first);
    ASSERT_LT(first, last);
    ASSERT_LE(last, rows);
    for (int row = first; row < last; ++row) ++visits[std::size_t(row)];
  });
  std::vector<int> counts;
  for (const auto& v : visits) counts.push_back(v.load());
  return counts;
}

}  // namespace

TEST(ParallelRows, EveryRowOnceForEveryThreadCount) {
  struct Case {
    int rows, threads;
  };
  const Case cases[] = {{0, 4}, {1, 8}, {3, 8}, {7, 2}, {64, 3}, {1000, 0}, {4000, 8}, {4001, 5}, {513, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.threads << " threads");
    // Again and again: the helpers kept from one call serve the next.
    for (int round = 0; round < 20; ++round)
      EXPECT_EQ(RowVisits(c.rows, c.threads), std::vector<int>(std::size_t(c.rows), 1));
  }
}

TEST(ParallelRows, ABandThatThrowsIsRethrownAndTheHelpersServeOn) {
  for (int round = 0; round < 10; ++round) {
    EXPECT_THROW(ParallelRows(500, 4,
                              [](int first, int last) {
                                if (first <= 250 && 250 < last) throw std::runtime_error("band failed");
                              }),
                 std::runtime_error);
  }
  EXPECT_EQ(RowVisits(500, 4), std::vector<int>(500, 1));
}

TEST(ParallelRows, NestedAndSimultaneousCallersEachDoEveryRowOnce) {
  // A band that spreads work of its own, and callers on two threads at once:
  // whoever finds the kept helpers busy starts threads of its own.
  std::vector<std::atomic<int>> inner(300 * 40);
  ParallelRows(300, 4, [&](int first, int last) {
    for (int row = first; row < last; ++row)
      ParallelRows(40, 4, [&](int a, int b) {
        for (int i = a; i < b; ++i) ++inner[std::size_t(row) * 40 + std::size_t(i)];
      });
  });
  for (const auto& v : inner) ASSERT_EQ(v.load(), 1);

  std::vector<int> other;
  std::thread second([&] {
    for (int round = 0; round < 30; ++round) other = RowVisits(2000, 8);
  });
  for (int round = 0; round < 30; ++round) EXPECT_EQ(RowVisits(3000, 8), std::vector<int>(3000, 1));
  second.join();
  EXPECT_EQ(other, std::vector<int>(2000, 1));
}

TEST(ParallelRows, ThreadsForBytesStaysWithinOneAndTheProcessors) {
  for (std::size_t bytes :
       {std::size_t(0), std::size_t(1) << 10, std::size_t(1) << 20, std::size_t(96) << 20, ~std::size_t(0)}) {
    SCOPED_TRACE(bytes);
    EXPECT_GE(ThreadsForBytes(bytes), 1);
    EXPECT_LE(ThreadsForBytes(bytes), DefaultThreadCount());
  }
  EXPECT_EQ(ThreadsForBytes(1 << 10), 1);
}
