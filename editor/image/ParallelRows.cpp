#include "ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

int DefaultThreadCount() { return std::max(1, int(std::thread::hardware_concurrency())); }

void ParallelRows(int rows, int threads, const std::function<void(int first, int last)>& body) {
  if (rows <= 0) return;
  if (threads <= 0) threads = DefaultThreadCount();
  // Bands small enough to balance uneven cores, large enough to keep the
  // counter out of the way.
  const int band = std::clamp(rows / (threads * 8), 1, 64);
  const int bands = (rows + band - 1) / band;
  threads = std::min(threads, bands);
  if (threads == 1) {
    body(0, rows);
    return;
  }
  std::atomic<int> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    for (int b = next++; b < bands; b = next++) {
      try {
        body(b * band, std::min(rows, (b + 1) * band));
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
        next = bands;
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(std::size_t(threads - 1));
  try {
    for (int i = 1; i < threads; ++i) helpers.emplace_back(worker);
  } catch (...) {
    // Fewer helpers than asked for: the calling thread still does every band.
  }
  worker();
  for (std::thread& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);
}
