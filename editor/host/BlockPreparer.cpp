#include "BlockPreparer.h"

#include <algorithm>
#include <utility>

#include "PixelPool.h"

namespace {

constexpr std::size_t kPage = 4096;
// Touched between two looks at the stop flag.
constexpr std::size_t kChunk = std::size_t(256) << 10;

struct TTakenBlock {
  void* Block = nullptr;
  std::size_t Capacity = 0;
};

}  // namespace

void TBlockPreparer::Start(const std::vector<std::size_t>& sizes) {
  if (Started()) return;
  std::vector<std::size_t> kept;
  for (std::size_t size : sizes)
    if (size >= pixelpool::kMinKeptBytes && size <= pixelpool::kMaxKeptBytes) kept.push_back(size);
  if (kept.empty()) return;
  FStop = false;
  try {
    FThread = std::thread(&TBlockPreparer::Prepare, this, std::move(kept));
  } catch (...) {
    // No thread: the request touches its pages itself, as without this.
  }
}

void TBlockPreparer::Finish() noexcept {
  if (!Started()) return;
  FStop = true;
  FThread.join();
}

void TBlockPreparer::Prepare(std::vector<std::size_t> sizes) noexcept {
  // All taken before any goes back, so that one is not taken twice.
  std::vector<TTakenBlock> taken;
  taken.reserve(sizes.size());
  for (std::size_t size : sizes) {
    TTakenBlock t;
    try {
      t.Block = pixelpool::Acquire(size, t.Capacity);
    } catch (...) {
      break;  // no memory to spare now: the request will say so if it has none either
    }
    taken.push_back(t);
  }
  // One thread: the dialog and its preview keep the other cores, and the
  // kernel's bookkeeping of faults taken on many cores at once would slow
  // the dialog's own allocations.
  for (const TTakenBlock& t : taken) {
    auto* bytes = static_cast<unsigned char*>(t.Block);
    for (std::size_t at = 0; at < t.Capacity && !FStop; at += kChunk) {
      const std::size_t end = std::min(t.Capacity, at + kChunk);
      for (std::size_t page = at; page < end; page += kPage) bytes[page] = 0;
    }
  }
  for (const TTakenBlock& t : taken) pixelpool::Release(t.Block, t.Capacity);
}
