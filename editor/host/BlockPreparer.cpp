#include "BlockPreparer.h"

#include <algorithm>
#include <utility>

#include "PixelPool.h"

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
  // Smallest first: a block in the pool serves any request up to its size,
  // so a larger one prepared first would be taken for the smaller one.
  std::sort(sizes.begin(), sizes.end());
  // One thread: the dialog and its preview keep the other cores, and the
  // kernel's bookkeeping of faults taken on many cores at once would slow
  // the dialog's own allocations.
  for (std::size_t size : sizes) pixelpool::Warm(size, 1, 1, &FStop);
}
