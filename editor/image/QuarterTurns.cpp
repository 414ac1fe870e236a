#include "QuarterTurns.h"

#include <algorithm>
#include <cstddef>

namespace {
// A block of 64 x 64 pixels is 16 KiB on each side: the rows read and the
// rows written both stay in the first-level cache, where a plain column
// walk would miss on every pixel.
constexpr int kBlock = 64;

// Source pixel (x, y) goes to origin[x * stepX + y * stepY]: one pixel
// right moves `stepX` elements in the target, one row down `stepY`.
void CopyTurned(const TBitmap32& source, TColor32* origin, std::ptrdiff_t stepX, std::ptrdiff_t stepY) {
  const int w = source.Width(), h = source.Height();
  for (int by = 0; by < h; by += kBlock) {
    const int ey = std::min(h, by + kBlock);
    for (int bx = 0; bx < w; bx += kBlock) {
      const int ex = std::min(w, bx + kBlock);
      for (int y = by; y < ey; ++y) {
        const TColor32* in = source.ScanLine(y);
        TColor32* out = origin + y * stepY + bx * stepX;
        for (int x = bx; x < ex; ++x, out += stepX) *out = in[x];
      }
    }
  }
}
}  // namespace

void RotateQuarter(const TBitmap32& source, QuarterTurn turn, TBitmap32& target) {
  const int w = source.Width(), h = source.Height();
  const bool sidesSwap = turn != QuarterTurn::Turn180;
  const int tw = sidesSwap ? h : w, th = sidesSwap ? w : h;
  if (target.Width() != tw || target.Height() != th) target.SetSize(tw, th);
  if (target.Empty()) return;
  TColor32* bits = target.Bits();
  switch (turn) {
    case QuarterTurn::Right90:
      // (x, y) -> (h - 1 - y, x): right moves down a target row, down moves left.
      CopyTurned(source, bits + (h - 1), tw, -1);
      break;
    case QuarterTurn::Left90:
      // (x, y) -> (y, w - 1 - x): right moves up a target row, down moves right.
      CopyTurned(source, bits + std::ptrdiff_t(w - 1) * tw, -std::ptrdiff_t(tw), 1);
      break;
    case QuarterTurn::Turn180:
      // Rows stay rows, so no blocks are needed: each row is copied reversed.
      for (int y = 0; y < h; ++y) std::reverse_copy(source.ScanLine(y), source.ScanLine(y) + w, target.ScanLine(h - 1 - y));
      break;
  }
  target.Changed();
}
