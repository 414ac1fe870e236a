// The editor's image buffer: 32-bit pixels, top row first. Copies share one
// block of pixels until one of them is written to, so that the image shown,
// its history states and the filter host's source can all be the same memory.
//
// Threads: one bitmap object is used by one thread at a time. A copy may go
// to another thread and be read or destroyed there while this thread keeps
// using its own copy, writes included: a write to shared pixels first makes
// them its own, and the block's count of owners is atomic. A thread reading
// pixels keeps a copy of the bitmap, not a bare pointer, as pointers are not
// counted. Rows of one bitmap may be written through its pointer (Bits(),
// ScanLine() taken first on the owning thread) by several threads at once,
// each its own rows, as ParallelRows does; OnChange runs on the thread that
// calls Changed().
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// One pixel as a 32-bit number 0xAARRGGBB, which little-endian memory holds
// as the bytes blue, green, red, alpha.
using TColor32 = std::uint32_t;

constexpr TColor32 Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0xFF) {
  return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
constexpr std::uint8_t RedComponent(TColor32 c) { return std::uint8_t(c >> 16); }
constexpr std::uint8_t GreenComponent(TColor32 c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t BlueComponent(TColor32 c) { return std::uint8_t(c); }
constexpr std::uint8_t AlphaComponent(TColor32 c) { return std::uint8_t(c >> 24); }

// Pixels of one or more bitmaps; its memory goes back to the pixel pool.
struct TPixelBlock {
  TPixelBlock(TColor32* data, std::size_t capacity) noexcept : Data(data), Capacity(capacity) {}
  ~TPixelBlock();
  TPixelBlock(const TPixelBlock&) = delete;
  TPixelBlock& operator=(const TPixelBlock&) = delete;
  TColor32* Data;
  std::size_t Capacity;  // bytes
};

class TBitmap32 {
 public:
  // Largest pixel count: its byte size still fits a 32-bit size_t and a DIB.
  static constexpr std::size_t kMaxPixels = (std::size_t(1) << 29) - 1;
  // Longest side: shown at the largest zoom (32x) it still fits an int coordinate.
  static constexpr int kMaxSide = 0x7FFFFFFF / 32;

  TBitmap32() = default;
  TBitmap32(int width, int height) { SetSize(width, height); }
  // Shares the pixels (nothing is copied until one side writes); the change
  // handler stays with its own bitmap.
  TBitmap32(const TBitmap32& other) noexcept : FWidth(other.FWidth), FHeight(other.FHeight), FBlock(other.FBlock) {}
  TBitmap32& operator=(const TBitmap32& other) {
    Assign(other);
    return *this;
  }
  TBitmap32(TBitmap32&& other) noexcept;
  TBitmap32& operator=(TBitmap32&& other) noexcept;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  std::size_t PixelCount() const { return std::size_t(FWidth) * std::size_t(FHeight); }
  std::size_t ByteSize() const { return PixelCount() * sizeof(TColor32); }

  // New size, every pixel cleared to 0; throws std::invalid_argument for a
  // negative size or one beyond the limits above and std::bad_alloc when memory runs out, in
  // both cases leaving the bitmap as it was. The clearing is spread over up
  // to `clearThreads` threads (0: one per processor): fresh pages are dear to
  // touch the first time, and several cores touch them in a fraction of the
  // time of one.
  void SetSize(int width, int height, int clearThreads = 1);
  // Takes another bitmap's pixels and size, shared: needs no memory.
  void Assign(const TBitmap32& other);
  // Drops the pixels; their memory goes when no other bitmap shares it.
  void Delete();
  // Every pixel `color`; a shared block is left to its other owners.
  void Clear(TColor32 color);

  // Write access first gives this bitmap pixels of its own when they are
  // shared (a copy; std::bad_alloc when memory runs out, the bitmap as it
  // was). Pointers taken earlier keep showing the shared pixels.
  TColor32* Bits() {
    Unshare();
    return Data();
  }
  const TColor32* Bits() const { return Data(); }
  TColor32* ScanLine(int y) { return Bits() + std::size_t(y) * std::size_t(FWidth); }
  const TColor32* ScanLine(int y) const { return Data() + std::size_t(y) * std::size_t(FWidth); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }
  // Pixel at (x, y); outside the bitmap reads 0 and writes nothing.
  TColor32 Pixel(int x, int y) const { return Contains(x, y) ? ScanLine(y)[x] : 0; }
  void SetPixel(int x, int y, TColor32 color) {
    if (Contains(x, y)) ScanLine(y)[x] = color;
  }

  // Called after every change of size or pixels made through this class, and
  // by code that wrote pixels directly once it is done.
  std::function<void()> OnChange;
  void Changed() const {
    if (OnChange) OnChange();
  }

  bool SamePixels(const TBitmap32& other) const;
  // True when both hold the very same block of pixels.
  bool SharesPixelsWith(const TBitmap32& other) const { return FBlock && FBlock == other.FBlock; }
  // True when a write would first have to copy the pixels.
  bool Shared() const { return FBlock && FBlock.use_count() > 1; }
  // Takes `block` (room for at least PixelCount() pixels) for its pixels as
  // they stand in it, for a writer about to set every one of them: nothing
  // is copied. The former pixels stay with their other owners.
  void AdoptPixels(std::shared_ptr<TPixelBlock> block);
  // Gives this bitmap pixels of its own if they are shared; see Bits().
  void Unshare() {
    if (Shared()) CopyBlock();
  }

 private:
  TColor32* Data() const { return FBlock ? FBlock->Data : nullptr; }
  void CopyBlock();

  int FWidth = 0;
  int FHeight = 0;
  std::shared_ptr<TPixelBlock> FBlock;
};

// True when some pixel is not fully opaque.
bool AnyTranslucent(const TBitmap32& image);

// A block for `count` pixels from the pixel pool, contents undefined; null
// for none. Throws std::bad_alloc.
std::shared_ptr<TPixelBlock> NewPixelBlock(std::size_t count);
