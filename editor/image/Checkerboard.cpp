#include "Checkerboard.h"

#include <vector>

namespace {
// x / 255 rounded, for x up to 255 * 255, without a division.
inline std::uint32_t DivideBy255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline TColor32 Over(TColor32 c, TColor32 board) {
  const std::uint32_t a = AlphaComponent(c), rest = 255 - a;
  const auto mix = [&](int shift) {
    return DivideBy255(((c >> shift) & 0xFF) * a + ((board >> shift) & 0xFF) * rest) << shift;
  };
  return 0xFF000000 | mix(16) | mix(8) | mix(0);
}

// Which square a coordinate falls in, for negative ones too.
inline int SquareOf(int v, int square) { return v >= 0 ? v / square : -((-v - 1) / square) - 1; }
}  // namespace

void LayOnCheckerboard(TBitmap32& picture, int left, int top, int square) {
  if (picture.Empty()) return;
  if (square < 1) square = 1;
  const int w = picture.Width();
  // Whether each column starts in an odd square, once.
  std::vector<std::uint8_t> oddColumn(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) oddColumn[std::size_t(x)] = std::uint8_t(SquareOf(x + left, square) & 1);
  for (int y = 0; y < picture.Height(); ++y) {
    TColor32* row = picture.ScanLine(y);
    const int oddRow = SquareOf(y + top, square) & 1;
    for (int x = 0; x < w; ++x) {
      const TColor32 c = row[x];
      if (AlphaComponent(c) == 0xFF) continue;
      row[x] = Over(c, (oddColumn[std::size_t(x)] ^ oddRow) ? kCheckerMid : kCheckerLight);
    }
  }
  picture.Changed();
}
