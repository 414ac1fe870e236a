#include "NearestResampler.h"

#include <cmath>
#include <vector>

int NearestSourceIndex(int displayCoordinate, double scale) {
  // Scales are single-precision numbers such as 1/20, whose error would
  // otherwise move exact pixel boundaries by one; a relative nudge absorbs it.
  const double position = (double(displayCoordinate) + 0.5) / scale;
  return int(std::floor(position + std::fabs(position) * 1e-6));
}

void ResampleNearest(const TBitmap32& source, double scale, int originX, int originY, TColor32 background,
                     TBitmap32& target) {
  const int width = target.Width();
  const int height = target.Height();
  // Source column per target column, -1 outside the image.
  std::vector<int> columns(std::size_t(width > 0 ? width : 0));
  for (int x = 0; x < width; ++x) {
    const int sx = originX + x < 0 ? -1 : NearestSourceIndex(originX + x, scale);
    columns[std::size_t(x)] = sx < source.Width() ? sx : -1;
  }
  for (int y = 0; y < height; ++y) {
    TColor32* out = target.ScanLine(y);
    const int sy = originY + y < 0 ? -1 : NearestSourceIndex(originY + y, scale);
    if (sy < 0 || sy >= source.Height()) {
      for (int x = 0; x < width; ++x) out[x] = background;
      continue;
    }
    const TColor32* in = source.ScanLine(sy);
    for (int x = 0; x < width; ++x) {
      const int sx = columns[std::size_t(x)];
      out[x] = sx >= 0 ? in[sx] : background;
    }
  }
  target.Changed();
}
