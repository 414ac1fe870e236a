/*
 * Manages copy-on-write pixel memory: blocks come from the pixel pool through NewPixelBlock and go
 * back when their last shared_ptr owner lets go. Copying a bitmap only adds an owner; SetSize,
 * Clear and CopyBlock swap in a fresh block instead of writing to one that others hold. The new
 * block is obtained before the bitmap's fields change, so a failed allocation leaves it intact.
 * Zeroing, copying and the alpha scan are split into bands of rows by ParallelRows.
 */
#include "Bitmap32.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "ParallelRows.h"
#include "PixelPool.h"

TPixelBlock::~TPixelBlock() { pixelpool::Release(Data, Capacity); }

std::shared_ptr<TPixelBlock> NewPixelBlock(std::size_t count) {
  if (count == 0) return nullptr;
  std::size_t capacity = 0;
  void* data = pixelpool::Acquire(count * sizeof(TColor32), capacity);
  // Until the TPixelBlock exists nothing owns the raw memory, so a failing make_shared has to hand
  // it back here.
  try {
    return std::make_shared<TPixelBlock>(static_cast<TColor32*>(data), capacity);
  } catch (...) {
    pixelpool::Release(data, capacity);
    throw;
  }
}

TBitmap32::TBitmap32(TBitmap32&& other) noexcept
    : FWidth(std::exchange(other.FWidth, 0)),
      FHeight(std::exchange(other.FHeight, 0)),
      FBlock(std::move(other.FBlock)) {}

TBitmap32& TBitmap32::operator=(TBitmap32&& other) noexcept {
  if (this != &other) {
    FWidth = std::exchange(other.FWidth, 0);
    FHeight = std::exchange(other.FHeight, 0);
    FBlock = std::move(other.FBlock);
    // This bitmap keeps its own handler and reports the change; the emptied source's handler is
    // not called.
    Changed();
  }
  return *this;
}

void TBitmap32::SetSize(int width, int height, int clearThreads) {
  if (width < 0 || height < 0) throw std::invalid_argument("Bitmap size is negative.");
  if (width == 0 || height == 0) {
    width = height = 0;
  } else if (width > kMaxSide || height > kMaxSide || std::size_t(width) > kMaxPixels / std::size_t(height)) {
    // Dividing instead of multiplying keeps the test from overflowing: 30000 x 20000 fails because
    // 30000 > 536870911 / 20000 = 26843.
    throw std::invalid_argument("Bitmap size is too large.");
  }
  const std::size_t count = std::size_t(width) * std::size_t(height);
  // A sole owner keeps its block when the pixel count is unchanged, as from 100 x 200 to 200 x
  // 100; PixelCount() still gives the old size here.
  if (!(FBlock && FBlock.use_count() == 1 && count == PixelCount())) {
    std::shared_ptr<TPixelBlock> block = NewPixelBlock(count);
    FBlock = std::move(block);
  }
  TColor32* const pixels = FBlock ? FBlock->Data : nullptr;
  ParallelRows(count != 0 ? height : 0, clearThreads, [&](int first, int last) {
    std::memset(pixels + std::size_t(first) * std::size_t(width), 0,
                std::size_t(last - first) * std::size_t(width) * sizeof(TColor32));
  });
  FWidth = width;
  FHeight = height;
  Changed();
}

void TBitmap32::Assign(const TBitmap32& other) {
  if (this == &other) return;
  FBlock = other.FBlock;
  FWidth = other.FWidth;
  FHeight = other.FHeight;
  Changed();
}

void TBitmap32::Delete() {
  FBlock.reset();
  FWidth = FHeight = 0;
  Changed();
}

void TBitmap32::Clear(TColor32 color) {
  // Shared pixels are about to be overwritten whole: not worth copying.
  if (FBlock && FBlock.use_count() > 1) FBlock = NewPixelBlock(PixelCount());
  std::fill_n(Data(), PixelCount(), color);
  Changed();
}

void TBitmap32::AdoptPixels(std::shared_ptr<TPixelBlock> block) {
  // Checked against the current size, so the size has to be set first. Changed() is left to the
  // caller, once the pixels are written.
  if (!block || block->Capacity < ByteSize()) throw std::invalid_argument("The block cannot hold the bitmap's pixels.");
  FBlock = std::move(block);
}

void TBitmap32::CopyBlock() {
  std::shared_ptr<TPixelBlock> own = NewPixelBlock(PixelCount());
  // Fresh pages cost far more to touch than the copy: bands of rows go to several cores.
  const TColor32* from = FBlock->Data;
  TColor32* to = own->Data;
  const std::size_t width = std::size_t(FWidth);
  ParallelRows(FHeight, ThreadsForBytes(ByteSize()), [&](int first, int last) {
    std::memcpy(to + std::size_t(first) * width, from + std::size_t(first) * width,
                std::size_t(last - first) * width * sizeof(TColor32));
  });
  // Swapped in last: until now FBlock kept the pixels being read alive.
  FBlock = std::move(own);
}

bool TBitmap32::SamePixels(const TBitmap32& other) const {
  if (FWidth != other.FWidth || FHeight != other.FHeight) return false;
  return FBlock == other.FBlock || ByteSize() == 0 || std::memcmp(Data(), other.Data(), ByteSize()) == 0;
}

bool AnyTranslucent(const TBitmap32& image) {
  const TColor32* pixels = image.Bits();
  const std::size_t width = std::size_t(image.Width());
  // Large pictures are read by several cores side by side; each band's
  // alphas are and-ed together, a loop the compiler runs many pixels at a time.
  std::atomic<bool> found{false};
  ParallelRows(image.Height(), ThreadsForBytes(image.ByteSize()), [&](int first, int last) {
    constexpr int kRowsPerLook = 16;
    for (int y = first; y < last && !found.load(std::memory_order_relaxed); y += kRowsPerLook) {
      const TColor32* p = pixels + std::size_t(y) * width;
      const std::size_t n = std::size_t(std::min(kRowsPerLook, last - y)) * width;
      TColor32 all = 0xFF000000;
      for (std::size_t i = 0; i < n; ++i) all &= p[i];
      // One and-ed value answers for up to 16 rows: alphas 0xFF and 0x80 give 0x80, so some pixel
      // is translucent. Other bands see the flag before their next look and stop.
      if ((all & 0xFF000000) != 0xFF000000) found = true;
    }
  });
  return found;
}
