/*
 * Keeps freed blocks in one process-wide table of slots behind a single mutex. Acquire looks there
 * for a close enough fit before going to the heap, and Release puts a block back, pushing out
 * smaller ones when slots or bytes run short. Warm is built on those two: it takes blocks, touches
 * their pages in parallel and releases them. Callers must hand back the capacity they were given,
 * since it decides whether a block is kept and how it is counted.
 */
#include "PixelPool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "ParallelRows.h"

namespace pixelpool {
namespace {

struct Kept {
  // Null marks a free slot.
  void* Block = nullptr;
  std::size_t Capacity = 0;
};

// Fixed slots: giving a block back must not itself need memory.
struct Pool {
  std::mutex Lock;
  Kept Blocks[kMaxKeptBlocks];
  // Sum of the capacities in the occupied slots. Blocks in use are not counted, so taking, storing
  // and evicting must each adjust it under the lock.
  std::size_t Bytes = 0;
  std::uint64_t Activity = 0;
  Counts Handed;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

void* Allocate(std::size_t bytes) { return ::operator new(bytes); }

}  // namespace

void* Acquire(std::size_t bytes, std::size_t& capacity) {
  if (bytes == 0) bytes = 1;
  Pool& pool = ThePool();
  if (bytes >= kMinKeptBytes) {
    const std::lock_guard<std::mutex> hold(pool.Lock);
    ++pool.Activity;
    Kept* best = nullptr;
    // Best fit: for 10 MB a kept 12 MB block wins over a 16 MB one, and a 24 MB block is passed
    // over because its half exceeds 10.
    for (Kept& k : pool.Blocks)
      if (k.Block && k.Capacity >= bytes && k.Capacity / 2 <= bytes && (!best || k.Capacity < best->Capacity))
        best = &k;
    if (best) {
      void* block = best->Block;
      capacity = best->Capacity;
      pool.Bytes -= best->Capacity;
      *best = Kept{};
      ++pool.Handed.ReusedBlocks;
      pool.Handed.ReusedBytes += capacity;
      return block;
    }
  }
  // The lock is no longer held here: Trim takes the same non-recursive mutex and would otherwise
  // deadlock.
  void* block = nullptr;
  try {
    block = Allocate(bytes);
  } catch (const std::bad_alloc&) {
    // The kept blocks may be what stands in the way (address space above all).
    Trim();
    block = Allocate(bytes);
  }
  capacity = bytes;
  if (bytes >= kMinKeptBytes) {
    const std::lock_guard<std::mutex> hold(pool.Lock);
    ++pool.Handed.FreshBlocks;
    pool.Handed.FreshBytes += bytes;
  }
  return block;
}

void Release(void* block, std::size_t capacity) noexcept {
  if (!block) return;
  // With eight 40 MB blocks kept and 100 MB coming back, the first pass finds no free slot and
  // frees one block; the second finds 280 + 100 MB within the limit of 384 and stores it.
  if (capacity >= kMinKeptBytes && capacity <= kMaxKeptBytes) {
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.Lock);
    ++pool.Activity;
    // The newest block is the likeliest to be asked for again: smaller kept
    // blocks make room for it.
    for (;;) {
      Kept* free = nullptr;
      Kept* smallest = nullptr;
      for (Kept& k : pool.Blocks) {
        if (!k.Block && !free) free = &k;
        if (k.Block && (!smallest || k.Capacity < smallest->Capacity)) smallest = &k;
      }
      if (free && pool.Bytes + capacity <= kMaxKeptBytes) {
        *free = Kept{block, capacity};
        pool.Bytes += capacity;
        return;
      }
      // Larger kept blocks are not given up for a smaller newcomer, which is then freed below; one
      // of equal size is replaced.
      if (!smallest || smallest->Capacity > capacity) break;
      ::operator delete(smallest->Block);
      pool.Bytes -= smallest->Capacity;
      *smallest = Kept{};
    }
  }
  ::operator delete(block);
}

void Trim() noexcept {
  Pool& pool = ThePool();
  const std::lock_guard<std::mutex> hold(pool.Lock);
  ++pool.Activity;
  for (Kept& k : pool.Blocks) {
    if (k.Block) ::operator delete(k.Block);
    k = Kept{};
  }
  pool.Bytes = 0;
}

void Warm(std::size_t bytes, int blocks, int threads, const std::atomic<bool>* stop) noexcept {
  if (bytes < kMinKeptBytes || bytes > kMaxKeptBytes) return;
  struct Held {
    void* Block;
    std::size_t Capacity;
  };
  std::vector<Held> held;
  try {
    // Reserved up front so that push_back cannot throw between Acquire and the block being
    // recorded, which would leak it.
    held.reserve(std::size_t(blocks));
    std::size_t total = KeptBytes();
    const auto stopped = [stop] { return stop && stop->load(); };
    // Blocks stay held until the loop is over; released at once, the same one would come back from
    // the next Acquire and be warmed again.
    for (int i = 0; i < blocks && total + bytes <= kMaxKeptBytes; ++i, total += bytes) {
      std::size_t capacity = 0;
      void* block = Acquire(bytes, capacity);
      held.push_back({block, capacity});
      // Pages of a megabyte apiece, so that the threads share the work evenly.
      constexpr std::size_t kChunk = std::size_t(1) << 20;
      // Rounded up: 2.5 MB makes three chunks, the last one half full.
      const int chunks = int((capacity + kChunk - 1) / kChunk);
      ParallelRows(chunks, threads, [&](int first, int last) {
        for (int chunk = first; chunk < last && !stopped(); ++chunk) {
          const std::size_t from = std::size_t(chunk) * kChunk;
          std::memset(static_cast<char*>(block) + from, 0, std::min(capacity, from + kChunk) - from);
        }
      });
    }
  } catch (...) {
    // Warming is a help, not a need: what is held goes to the pool as it is.
  }
  for (const Held& h : held) Release(h.Block, h.Capacity);
}

std::size_t KeptBytes() {
  Pool& pool = ThePool();
  const std::lock_guard<std::mutex> hold(pool.Lock);
  return pool.Bytes;
}

Counts Handed() {
  Pool& pool = ThePool();
  const std::lock_guard<std::mutex> hold(pool.Lock);
  return pool.Handed;
}

std::uint64_t Activity() {
  Pool& pool = ThePool();
  const std::lock_guard<std::mutex> hold(pool.Lock);
  return pool.Activity;
}

}  // namespace pixelpool
