#include "ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Set on a thread while it runs work the helpers share (the caller that
// holds them, and every helper): a call nested in that work must not ask for
// the helpers again, which a lock it may already hold cannot answer.
thread_local bool tInsideSharedWork = false;

class TInsideSharedWork {
 public:
  TInsideSharedWork() { tInsideSharedWork = true; }
  ~TInsideSharedWork() { tInsideSharedWork = false; }
  TInsideSharedWork(const TInsideSharedWork&) = delete;
  TInsideSharedWork& operator=(const TInsideSharedWork&) = delete;
};

// Helper threads started once and kept waiting: under Wine starting a
// thread costs about 3 ms, more than a whole pass over a large image on
// several cores saves. A waiting helper costs nothing but its stack.
class TWorkers {
 public:
  static TWorkers& Instance() {
    // Never destroyed: helpers still wait in it when the process ends.
    static TWorkers* workers = new TWorkers;
    return *workers;
  }

  // Runs `job` on the calling thread and on up to `helpers` helpers at once
  // and returns true when every call of `job` has returned. Only one caller
  // at a time gets the helpers: for the others (and nested calls) it runs
  // nothing and returns false.
  bool TryRun(int helpers, const std::function<void()>& job) {
    if (tInsideSharedWork) return false;
    const std::unique_lock<std::mutex> turn(FTurn, std::try_to_lock);
    if (!turn.owns_lock()) return false;
    const TInsideSharedWork inside;
    Offer(helpers, job);
    job();
    std::unique_lock<std::mutex> lock(FLock);
    // Helpers that have not woken by now are not waited for.
    FSlots = 0;
    FDone.wait(lock, [this] { return FRunning == 0; });
    FJob = nullptr;
    return true;
  }

 private:
  void Offer(int helpers, const std::function<void()>& job) {
    const std::lock_guard<std::mutex> lock(FLock);
    while (FStarted < helpers) {
      try {
        std::thread(&TWorkers::Wait, this).detach();
        ++FStarted;
      } catch (...) {
        break;  // fewer helpers: the work is still done
      }
    }
    FJob = &job;
    FSlots = std::min(helpers, FStarted);
    FWake.notify_all();
  }

  void Wait() {
    const TInsideSharedWork inside;
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
      FWake.wait(lock, [this] { return FSlots > 0; });
      --FSlots;
      ++FRunning;
      const std::function<void()>* job = FJob;
      lock.unlock();
      (*job)();
      lock.lock();
      if (--FRunning == 0) FDone.notify_all();
    }
  }

  std::mutex FTurn;  // held by the caller whose work the helpers share
  std::mutex FLock;
  std::condition_variable FWake, FDone;
  const std::function<void()>* FJob = nullptr;
  int FStarted = 0;
  int FSlots = 0;    // helpers still to join the current work
  int FRunning = 0;  // helpers inside the current work
};

}  // namespace

int DefaultThreadCount() { return std::max(1, int(std::thread::hardware_concurrency())); }

int ThreadsForBytes(std::size_t bytes) {
  constexpr std::size_t kBytesPerThread = std::size_t(4) << 20;
  const std::size_t wanted = std::max<std::size_t>(1, bytes / kBytesPerThread);
  return int(std::min<std::size_t>(wanted, std::size_t(DefaultThreadCount())));
}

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
  const std::function<void()> worker = [&] {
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
  if (!TWorkers::Instance().TryRun(threads - 1, worker)) {
    // The kept helpers serve another caller: threads of this call's own.
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(threads - 1));
    try {
      for (int i = 1; i < threads; ++i) helpers.emplace_back(worker);
    } catch (...) {
      // Fewer helpers than asked for: the calling thread still does every band.
    }
    worker();
    for (std::thread& t : helpers) t.join();
  }
  if (failure) std::rethrow_exception(failure);
}
