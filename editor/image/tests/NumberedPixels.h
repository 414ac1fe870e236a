// A test picture whose every pixel differs, alpha included, so that a pixel
// found where a mapping puts it can only be the one it moved.
#pragma once

#include <cstdint>

#include "Bitmap32.h"

inline TBitmap32 Numbered(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, TColor32(0x01000000u * std::uint32_t(x % 251)) + TColor32(y * 1000 + x));
  return b;
}
