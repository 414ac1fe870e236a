/*
 * Turns parts of a 32-bit image into interleaved byte buffers for a plug-in and merges the
 * returned bytes back into the image. A request is first clipped in sampled coordinates;
 * TExchangeBuffer then either keeps what it holds or runs Take, which secures memory and records
 * the request, followed by a fill. Layout turns the recorded rectangle into the pointer and
 * strides handed out. Write-back clips the same way, so its data pointer must belong to the
 * clipped corner, and the mask blend comes after it, on the rectangle it returns.
 */
#include "ImageExchange.h"

#include <algorithm>
#include <cstring>

#include "CombineMem.h"
#include "ParallelRows.h"
#include "PixelPacking.h"
#include "PixelPool.h"

// Works in int and narrows only at the end, when the values lie between 0 and the request's own
// edges. In a 100 x 80 image, top -5, left 90, bottom 20, right 130 becomes 0, 90, 20, 100. A
// rectangle of zero width or height keeps its position.
Rect ClipRect(const Rect& r, int width, int height) {
  const int top = std::max<int>(r.top, 0);
  const int left = std::max<int>(r.left, 0);
  const int bottom = std::min<int>(r.bottom, height);
  const int right = std::min<int>(r.right, width);
  if (bottom < top || right < left) return Rect{0, 0, 0, 0};
  return Rect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom), std::int16_t(right)};
}

// The fraction is dropped: 0x00028000 (2.5) gives step 2. The lower bound of 1 matters because
// ClipForStep divides by the step.
std::int32_t StepFromRate(Fixed rate) {
  const std::int32_t step = rate >> 16;
  return step < 1 ? 1 : step;
}

// The division rounds up so that the last partial step still counts: width 10 at step 4 gives 3
// columns, read from 0, 4 and 8. Rounding down would lose column 8.
Rect ClipForStep(const Rect& r, int width, int height, std::int32_t step) {
  // Row y is read from image row y * step: y may go up to (height - 1) / step.
  return ClipRect(r, (width + step - 1) / step, (height + step - 1) / step);
}

namespace {

int RectWidth(const Rect& r) { return r.right - r.left; }
int RectHeight(const Rect& r) { return r.bottom - r.top; }

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
         inner.right <= outer.right;
}

// Byte of plane `plane` of a B,G,R,A pixel: 0 red, 1 green, 2 blue.
inline std::uint8_t PlaneByte(std::uint32_t pixel, int plane) {
  switch (plane) {
    case 0:
      return std::uint8_t(pixel >> 16);
    case 1:
      return std::uint8_t(pixel >> 8);
    case 2:
      return std::uint8_t(pixel);
    default:
      return 0;
  }
}

bool SameRect(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

TExchangeBuffer::~TExchangeBuffer() { pixelpool::Release(FData, FCapacity); }

// FData and FCapacity stay. Step 0 matches no request, since steps start at 1, so the next Prepare
// has to fill again.
void TExchangeBuffer::Reset() {
  FJustFilled = false;
  FSize = 0;
  FRect = Rect{};
  FStep = 0;
  FLoPlane = 0;
  FPlanes = 0;
}

void TExchangeBuffer::GiveBackToPool() {
  if (FCapacity >= pixelpool::kMinKeptBytes) Release();
  Reset();
}

void TExchangeBuffer::Release() {
  Reset();
  pixelpool::Release(FData, FCapacity);
  FData = nullptr;
  FCapacity = 0;
}

std::shared_ptr<TPixelBlock> TExchangeBuffer::GiveBlock(std::size_t bytes) {
  if (!FData || FCapacity < bytes) return nullptr;
  // The block is told the full capacity, not just the bytes asked for. It is created before the
  // members are cleared, and clearing FData keeps the destructor from releasing memory that has
  // been handed over.
  auto block = std::make_shared<TPixelBlock>(reinterpret_cast<TColor32*>(FData), FCapacity);
  Reset();
  FData = nullptr;
  FCapacity = 0;
  return block;
}

std::size_t TExchangeBuffer::WholeImageRoom(int width, int height) const {
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  return pixels * (FRoomForImage ? 4 : 3);
}

// FRect is in sampled coordinates, so rectangles compare only at equal steps. A match leaves the
// bytes as they are, including anything the plug-in wrote there.
bool TExchangeBuffer::Keeps(const Rect& clipped, std::int16_t loPlane, std::int32_t planes, std::int32_t step) const {
  return step == FStep && planes == FPlanes && loPlane == FLoPlane && Inside(clipped, FRect);
}

// The row stride is that of the remembered rectangle, even when a smaller one is served. With
// FRect 200 wide from (0, 0) and 3 planes, a request at top 10, left 20 starts at (10 * 200 + 20)
// * 3 = 6060, with rows 600 bytes apart.
TBufferLayout TExchangeBuffer::Layout(const Rect& clipped) const {
  const std::size_t offset =
      (std::size_t(clipped.top - FRect.top) * std::size_t(RectWidth(FRect)) + std::size_t(clipped.left - FRect.left)) *
      std::size_t(FPlanes);
  return {FData + offset, FPlanes, FPlanes * RectWidth(FRect), 1};
}

// Only secures memory and records the request; the caller must fill the bytes before handing them
// out.
void TExchangeBuffer::Take(const Rect& clipped, std::int16_t loPlane, std::int32_t planes, std::int32_t step,
                           const TImageView32& source) {
  const std::size_t size = std::size_t(RectWidth(clipped)) * std::size_t(RectHeight(clipped)) * std::size_t(planes);
  const bool wholeImage = step == 1 && clipped.top == 0 && clipped.left == 0 && RectHeight(clipped) == source.Height &&
                          RectWidth(clipped) == source.Width;
  // The larger of the two is needed because more than four planes outgrow the image's own pixels.
  const std::size_t room =
      FRoomForImage && wholeImage ? std::max(size, WholeImageRoom(source.Width, source.Height)) : size;
  // A block much larger than the request goes back to the pool, where the
  // next request of its size finds it and idle time frees it.
  if (!BlockServes(room)) {
    // The old contents are not needed: freed first so that peak memory stays low.
    Release();
    FData = static_cast<std::uint8_t*>(pixelpool::Acquire(room, FCapacity));
  }
  FSize = size;
  FRect = clipped;
  FStep = step;
  FLoPlane = loPlane;
  FPlanes = planes;
  FJustFilled = true;
}

TBufferLayout TExchangeBuffer::Prepare(const Rect& r, std::int16_t loPlane, std::int16_t hiPlane, std::int32_t step,
                                       const TImageView32& source, const TExchangeBuffer* twin) {
  const Rect clipped = ClipForStep(r, source.Width, source.Height, step);
  // An upper plane below the lower one gives 0 planes, hence an empty buffer.
  const std::int32_t planes = std::max(0, hiPlane - loPlane + 1);
  if (Keeps(clipped, loPlane, planes, step)) {
    // The kept bytes may have been changed by the plug-in, so this buffer no longer counts as a
    // twin to copy from.
    FJustFilled = false;
    return Layout(clipped);
  }
  Take(clipped, loPlane, planes, step, source);
  const bool sameAsTwin = twin && twin->FJustFilled && twin->FStep == step && twin->FPlanes == planes &&
                          twin->FLoPlane == loPlane && SameRect(twin->FRect, clipped);
  if (sameAsTwin) {
    // An empty request can leave FData null, which memcpy must not be given even for zero bytes.
    // Equal rectangles and plane counts make both sizes equal.
    if (FSize != 0) std::memcpy(FData, twin->FData, FSize);
  } else {
    Fill(source);
  }
  return Layout(clipped);
}

void TExchangeBuffer::PrepareInputAndOutput(TExchangeBuffer& input, const Rect& inRect, std::int16_t inLo,
                                            std::int16_t inHi, std::int32_t inStep, TBufferLayout& inLayout,
                                            TExchangeBuffer& output, const Rect& outRect, std::int16_t outLo,
                                            std::int16_t outHi, TBufferLayout& outLayout, const TImageView32& source) {
  const Rect inClipped = ClipForStep(inRect, source.Width, source.Height, inStep);
  const Rect outClipped = ClipForStep(outRect, source.Width, source.Height, 1);
  const std::int32_t planes = std::max(0, inHi - inLo + 1);
  // Clipped rectangles are compared, so requests that differ only outside the image still match.
  // If either buffer can keep its contents, the shared fill is skipped, as it would overwrite
  // them.
  const bool twins = inStep == 1 && inLo == outLo && inHi == outHi && SameRect(inClipped, outClipped) &&
                     !input.Keeps(inClipped, inLo, planes, 1) && !output.Keeps(outClipped, outLo, planes, 1);
  if (!twins) {
    inLayout = input.Prepare(inRect, inLo, inHi, inStep, source);
    outLayout = output.Prepare(outRect, outLo, outHi, 1, source, &input);
    return;
  }
  // Both buffers need their memory before Fill, which writes to the two of them row by row.
  input.Take(inClipped, inLo, planes, 1, source);
  output.Take(outClipped, outLo, planes, 1, source);
  input.Fill(source, &output);
  inLayout = input.Layout(inClipped);
  outLayout = output.Layout(outClipped);
}

// Relies on the rectangle, step and planes recorded by Take. Each row has its own byte range in
// the buffer, so threads can work on separate rows without locking.
void TExchangeBuffer::Fill(const TImageView32& source, TExchangeBuffer* copy) {
  const int width = RectWidth(FRect);
  const int height = RectHeight(FRect);
  const std::size_t rowBytes = std::size_t(width) * std::size_t(FPlanes);
  const std::size_t filled = rowBytes * std::size_t(height) * (copy ? 2 : 1);
  ParallelRows(height, ThreadsForBytes(filled), [&](int first, int last) {
    for (int row = first; row < last; ++row) {
      // At step 2 with FRect.top 5, buffer row 3 comes from image row (5 + 3) * 2 = 16; columns
      // are scaled likewise.
      const std::uint32_t* line =
          source.Bits + std::size_t(FRect.top + row) * std::size_t(FStep) * std::size_t(source.Width);
      std::uint8_t* out = FData + std::size_t(row) * rowBytes;
      if (FStep == 1 && FLoPlane == 0 && FPlanes == 3) {
        PackRgb(line + FRect.left, out, width);
      } else {
        for (int i = 0; i < width; ++i) {
          const std::uint32_t p = line[std::size_t(FRect.left + i) * std::size_t(FStep)];
          for (int k = 0; k < FPlanes; ++k) *out++ = PlaneByte(p, FLoPlane + k);
        }
      }
      if (copy && rowBytes != 0) {
        const std::size_t at = std::size_t(row) * rowBytes;
        std::memcpy(copy->FData + at, FData + at, rowBytes);
      }
    }
  });
}

// The returned pointer refers to the vector's storage and holds only until the vector is next
// resized or rebuilt.
TMaskBufferLayout BuildMaskBuffer(const Rect& r, std::int32_t step, const TMaskView& mask,
                                  std::vector<std::uint8_t>& buffer) {
  const Rect clipped = ClipForStep(r, mask.Width, mask.Height, step);
  const int width = RectWidth(clipped);
  const int height = RectHeight(clipped);
  buffer.assign(std::size_t(width) * std::size_t(height), 0);
  std::uint8_t* out = buffer.data();
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* line = mask.Bits + std::size_t(clipped.top + row) * std::size_t(step) * std::size_t(mask.Width);
    for (int i = 0; i < width; ++i) *out++ = line[std::size_t(clipped.left + i) * std::size_t(step)];
  }
  return {buffer.data(), width};
}

namespace {

void WriteBackRow(const TPendingOutput& pending, const Rect& clipped, int y, const TImageView32& target,
                  const std::uint32_t* former) {
  const int width = RectWidth(clipped);
  const bool rgb = pending.LoPlane == 0 && pending.Planes >= 3;
  // Data belongs to row clipped.top, not Area.top: Prepare clipped the same rectangle to the same
  // image size at step 1, so both corners agree.
  const std::uint8_t* in = pending.Data + std::ptrdiff_t(y - clipped.top) * pending.RowBytes;
  const std::size_t at = std::size_t(y) * std::size_t(target.Width) + clipped.left;
  std::uint32_t* pixel = target.Bits + at;
  // May be the very pixels being written; each old value is read before its pixel is stored, so
  // working in place is fine.
  const std::uint32_t* was = former + at;
  if (rgb && pending.ColumnBytes == 3) {
    UnpackRgb(in, was, pixel, width);
    return;
  }
  if (rgb) {
    // Planes after the third are stepped over by ColumnBytes and never stored.
    for (int i = 0; i < width; ++i, in += pending.ColumnBytes) {
      pixel[i] =
          (was[i] & 0xFF000000u) | (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | std::uint32_t(in[2]);
    }
    return;
  }
  for (int i = 0; i < width; ++i, in += pending.ColumnBytes) {
    std::uint32_t p = was[i];
    for (int k = 0; k < pending.Planes; ++k) {
      const int plane = pending.LoPlane + k;
      // Planes other than red, green and blue have no place in the pixel, but k still advances
      // past their bytes.
      if (plane < 0 || plane > 2) continue;
      // Gives 16, 8 and 0 for red, green and blue. With LoPlane 1 and one plane, byte 0x40 turns
      // 0xFF112233 into 0xFF114033.
      const int shift = 16 - 8 * plane;
      p = (p & ~(0xFFu << shift)) | (std::uint32_t(in[k]) << shift);
    }
    pixel[i] = p;
  }
}

}  // namespace

Rect WriteBackOutput(const TPendingOutput& pending, const TImageView32& target, const std::uint32_t* former) {
  if (IsEmptyRect(pending.Area) || !pending.Data) return Rect{};
  const Rect clipped = ClipRect(pending.Area, target.Width, target.Height);
  if (IsEmptyRect(clipped)) return Rect{};
  if (!former) former = target.Bits;
  // The target is often new pixels, whose first touch costs far more than
  // the unpacking: rows go to several cores.
  const std::size_t written =
      std::size_t(RectWidth(clipped)) * std::size_t(RectHeight(clipped)) * sizeof(std::uint32_t);
  // The row numbers passed in count from 0, so clipped.top is added: with top 10, rows 0 to 4
  // (exclusive) are image rows 10 to 13.
  ParallelRows(RectHeight(clipped), ThreadsForBytes(written), [&](int first, int last) {
    for (int y = clipped.top + first; y < clipped.top + last; ++y) WriteBackRow(pending, clipped, y, target, former);
  });
  return clipped;
}

// Nothing is clipped here: the area must lie inside the target, the source and the mask, which
// share one coordinate system. A mask byte of 64 gives the unfiltered pixel weight 191.
void BlendThroughMask(const Rect& area, const TImageView32& target, const TImageView32& source, const TMaskView& mask) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* filtered = target.Bits + std::size_t(y) * std::size_t(target.Width);
    const std::uint32_t* unfiltered = source.Bits + std::size_t(y) * std::size_t(source.Width);
    const std::uint8_t* m = mask.Bits + std::size_t(y) * std::size_t(mask.Width);
    for (int x = area.left; x < area.right; ++x) CombineMem(unfiltered[x], filtered[x], 255u - m[x]);
  }
}
