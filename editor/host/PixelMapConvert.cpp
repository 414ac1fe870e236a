/*
 * Copies a rectangle of a plug-in's interleaved pixels into a bitmap, row by row.
 */
#include "PixelMapConvert.h"

#include <cstddef>
#include <cstdint>

void ConvertPixelMap(const PSPixelMap& map, const VRect& area, TBitmap32& target) {
  // Widened to 64 bits so that extreme coordinates cannot overflow the subtraction.
  const std::int64_t width = std::int64_t(area.right) - area.left;
  const std::int64_t height = std::int64_t(area.bottom) - area.top;
  if (width <= 0 || height <= 0 || !map.baseAddr) {
    target.SetSize(0, 0);
    return;
  }
  target.SetSize(int(width), int(height));

  const auto* base = static_cast<const std::uint8_t*>(map.baseAddr);
  // Area and bounds share one coordinate system: 2 rows down and 5 pixels right, with rowBytes 100
  // and colBytes 3, start at 215.
  const std::ptrdiff_t first = std::ptrdiff_t(area.top - map.bounds.top) * map.rowBytes +
                               std::ptrdiff_t(area.left - map.bounds.left) * map.colBytes;
  for (int row = 0; row < target.Height(); ++row) {
    const std::uint8_t* in = base + first + std::ptrdiff_t(row) * map.rowBytes;
    TColor32* out = target.ScanLine(row);
    for (int i = 0; i < target.Width(); ++i, in += map.colBytes) out[i] = Color32(in[0], in[1], in[2]);
  }
}
