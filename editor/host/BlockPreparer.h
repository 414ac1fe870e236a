// Makes large blocks ready for a request that is yet to come: while a
// plug-in's dialog is up, the user's seconds there pay for the first touch of
// the pages the run's final request will take, not the wait after OK.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

class TBlockPreparer {
 public:
  TBlockPreparer() = default;
  ~TBlockPreparer() { Finish(); }
  TBlockPreparer(const TBlockPreparer&) = delete;
  TBlockPreparer& operator=(const TBlockPreparer&) = delete;

  // On a thread of its own, takes a block of each size from the pixel pool
  // (kept ones where they fit), touches its pages and gives it back to the
  // pool, where the request finds it. Nothing when started already, when no
  // size is kept by the pool, or when no thread can be had.
  void Start(const std::vector<std::size_t>& sizes);
  // Stops the touching where it is and waits for the thread: the blocks are
  // back in the pool, touched as far as it got.
  void Finish() noexcept;
  bool Started() const { return FThread.joinable(); }

 private:
  void Prepare(std::vector<std::size_t> sizes) noexcept;

  std::thread FThread;
  std::atomic<bool> FStop{false};
};
