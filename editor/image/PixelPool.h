// Large blocks of image memory kept after their last owner lets them go, so
// that repeated work on big images (history states, filter exchange buffers)
// reuses pages already in place instead of paying for fresh ones each time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pixelpool {

// Blocks below this size come from memory the heap keeps and go straight
// back; from about this size up the system heap maps every block afresh, and
// a view's paint buffer, allocated at every paint, would pay for fresh pages
// each time.
constexpr std::size_t kMinKeptBytes = std::size_t(512) << 10;
// At most this much memory waits in the pool (four blocks the size of a
// 6000 x 4000 photo), the same in 32-bit and 64-bit builds.
constexpr std::size_t kMaxKeptBytes = std::size_t(384) << 20;
constexpr int kMaxKeptBlocks = 8;

// A block of at least `bytes` bytes, contents undefined; `capacity` receives
// its real size. A kept block is taken when one fits (up to twice the size
// asked for). When memory runs out the kept blocks go back to the system and
// the allocation is tried once more before std::bad_alloc leaves.
void* Acquire(std::size_t bytes, std::size_t& capacity);
// Gives back a block from Acquire with the capacity it reported.
void Release(void* block, std::size_t capacity) noexcept;
// Gives every kept block back to the system.
void Trim() noexcept;

// Puts up to `blocks` blocks of `bytes` bytes in the pool with their pages
// touched, the touching spread over `threads` threads, for work about to ask
// for them: fresh pages are dear to touch the first time, and several cores
// touch them in a fraction of one core's time. Blocks the pool would not keep,
// or that memory refuses, are left out. Once `stop` (when given) is set, the
// touching ends where it is: the blocks still go to the pool, as they stand.
void Warm(std::size_t bytes, int blocks, int threads, const std::atomic<bool>* stop = nullptr) noexcept;

std::size_t KeptBytes();

// Large blocks handed out since the program started: taken afresh from the
// system (pages still to be touched) or from the pool (pages in place).
struct Counts {
  std::uint64_t FreshBlocks = 0, FreshBytes = 0;
  std::uint64_t ReusedBlocks = 0, ReusedBytes = 0;
};
Counts Handed();
// Changes with every Acquire and Release: unchanged over a while means idle.
std::uint64_t Activity();

}  // namespace pixelpool
