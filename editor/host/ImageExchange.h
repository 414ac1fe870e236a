// Pixel exchange between the host's 32-bit image and the plug-in's
// interleaved buffers: rectangle arithmetic, sampling steps, buffer
// preparation and reuse, write-back and the blend through a selection mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Bitmap32.h"
#include "FilterInterface.h"

// A 32-bit image: pixels B, G, R, A in memory, rows top first, no padding.
struct TImageView32 {
  std::uint32_t* Bits;
  int Width;
  int Height;
};

// One byte per pixel, rows top first, no padding.
struct TMaskView {
  const std::uint8_t* Bits;
  int Width;
  int Height;
};

// Empty when bottom is not below top or right is not right of left.
inline bool IsEmptyRect(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// `r` clipped to (0, 0, height, width); an inverted result becomes (0, 0, 0, 0).
Rect ClipRect(const Rect& r, int width, int height);

// Integer part of a 16.16 sampling rate; 0 (and anything below 1) is step 1.
std::int32_t StepFromRate(Fixed rate);

// The clip applied before sampling with `step`: every source pixel read,
// (x * step, y * step), stays inside a width x height image.
Rect ClipForStep(const Rect& r, int width, int height, std::int32_t step);

struct TBufferLayout {
  std::uint8_t* Data;
  std::int32_t ColumnBytes;
  std::int32_t RowBytes;
  std::int32_t PlaneBytes;
};

// The input or the output buffer of a run. Requested planes are served as
// asked: plane 0 red, 1 green, 2 blue; planes beyond those read as 0.
// The memory block is kept when the buffer is reset, so that repeated runs
// on an image (or on others of its size) do not pay for fresh pages each
// time; it comes from the pixel pool and is traded there for one that fits
// when a request needs more than it holds or less than half of it.
class TExchangeBuffer {
 public:
  // `roomForImage`: a request for the whole image at full size takes a
  // block that can also hold the image's own pixels (four bytes a pixel), so
  // that once the run is over the block can become the image's new pixels
  // (GiveBlock) and the run needs no fresh memory for them.
  explicit TExchangeBuffer(bool roomForImage = false) : FRoomForImage(roomForImage) {}
  ~TExchangeBuffer();
  TExchangeBuffer(const TExchangeBuffer&) = delete;
  TExchangeBuffer& operator=(const TExchangeBuffer&) = delete;

  // Forgets the remembered rectangle, step and contents.
  void Reset();
  // Forgets them too, and a block large enough for the pixel pool goes
  // there: the next run of its size takes it back, and memory left idle
  // goes back to the system.
  void GiveBackToPool();

  // Buffer for `r` (clipped) with planes lo..hi sampled every `step` pixels
  // of `source`. A request inside the remembered rectangle at the same step
  // and planes keeps the buffer and its contents. A fresh buffer is copied from
  // `twin` when that was just filled for the same pixels (the input buffer of
  // the same request, not yet handed out), else filled from `source`.
  // Throws std::bad_alloc.
  TBufferLayout Prepare(const Rect& r, std::int16_t loPlane, std::int16_t hiPlane, std::int32_t step,
                        const TImageView32& source, const TExchangeBuffer* twin = nullptr);

  // The input and the output buffer of one request (the output at step 1).
  // When both are filled afresh with the same pixels, each row is packed once
  // into the input and copied into the output while it is still in the
  // cache; otherwise as input.Prepare and then output.Prepare with the input
  // as twin. Throws std::bad_alloc.
  static void PrepareInputAndOutput(TExchangeBuffer& input, const Rect& inRect, std::int16_t inLo, std::int16_t inHi,
                                    std::int32_t inStep, TBufferLayout& inLayout, TExchangeBuffer& output,
                                    const Rect& outRect, std::int16_t outLo, std::int16_t outHi,
                                    TBufferLayout& outLayout, const TImageView32& source);

  const std::uint8_t* Start() const { return FData; }
  std::size_t Size() const { return FSize; }

  // The block a request for the whole of a width x height image at full
  // size, three planes, takes; and whether the block held now serves it.
  std::size_t WholeImageRoom(int width, int height) const;
  bool BlockServes(std::size_t room) const { return room <= FCapacity && room >= FCapacity / 2; }

  // Hands the memory block over, contents undefined, when it holds at least
  // `bytes`; the buffer is then empty. Null (the buffer as it was) otherwise.
  // Throws std::bad_alloc.
  std::shared_ptr<TPixelBlock> GiveBlock(std::size_t bytes);

 private:
  bool Keeps(const Rect& clipped, std::int16_t loPlane, std::int32_t planes, std::int32_t step) const;
  TBufferLayout Layout(const Rect& clipped) const;
  void Take(const Rect& clipped, std::int16_t loPlane, std::int32_t planes, std::int32_t step,
            const TImageView32& source);
  // Fills every row from `source`; `copy`, taken for the same pixels, gets
  // each row as soon as it is packed.
  void Fill(const TImageView32& source, TExchangeBuffer* copy = nullptr);
  void Release();

  std::uint8_t* FData = nullptr;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
  Rect FRect{};
  std::int32_t FStep = 0;
  std::int16_t FLoPlane = 0;
  std::int32_t FPlanes = 0;
  bool FJustFilled = false;  // filled by the last Prepare, not reused
  bool FRoomForImage = false;
};

// The mask buffer: rebuilt at every request, never reused.
struct TMaskBufferLayout {
  std::uint8_t* Data;
  std::int32_t RowBytes;
};
TMaskBufferLayout BuildMaskBuffer(const Rect& r, std::int32_t step, const TMaskView& mask,
                                  std::vector<std::uint8_t>& buffer);

// Output rectangle still to be written into the image, with the layout the
// plug-in was given for it.
struct TPendingOutput {
  Rect Area{};
  std::int16_t LoPlane = 0;
  std::int32_t Planes = 0;
  const std::uint8_t* Data = nullptr;
  std::int32_t ColumnBytes = 0;
  std::int32_t RowBytes = 0;
};

// Stores the pending output's red, green and blue bytes into `target`,
// leaving alpha; returns the clipped rectangle written (empty: nothing).
// With `former` (pixels of the target's size), the bytes the output does not
// set come from there instead: the target may then be new, unset pixels
// that the output covers whole.
Rect WriteBackOutput(const TPendingOutput& pending, const TImageView32& target, const std::uint32_t* former = nullptr);

// Inside `area`, mixes each `target` pixel with the same `source` pixel by
// CombineMem weight 255 - mask byte (mask 255 keeps the filtered pixel, mask 0
// restores the unfiltered one).
void BlendThroughMask(const Rect& area, const TImageView32& target, const TImageView32& source, const TMaskView& mask);
