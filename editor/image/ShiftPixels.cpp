/*
 * Moves the part of a bitmap that stays inside it after a shift, row by row within the same
 * memory.
 */
#include "ShiftPixels.h"

#include <cstdlib>
#include <cstring>

void ShiftPixels(TBitmap32& bitmap, int dx, int dy) {
  const int w = bitmap.Width(), h = bitmap.Height();
  if (std::abs(dx) >= w || std::abs(dy) >= h || (dx == 0 && dy == 0)) return;
  const int count = w - std::abs(dx);
  // With w = 10 and dx = -3, seven pixels move from column 0 to column 3.
  const int targetX = dx >= 0 ? 0 : -dx, sourceX = dx >= 0 ? dx : 0;
  TColor32* const pixels = bitmap.Bits();
  const auto row = [&](int target) {
    // When dy is 0 source and target share a row and may overlap, which memcpy does not allow.
    std::memmove(pixels + std::size_t(target) * w + targetX, pixels + std::size_t(target + dy) * w + sourceX,
                 std::size_t(count) * sizeof(TColor32));
  };
  // Rows in the order that reads each before it is overwritten.
  if (dy >= 0)
    for (int y = 0; y + dy < h; ++y) row(y);
  else
    for (int y = h - 1; y + dy >= 0; --y) row(y);
  bitmap.Changed();
}
