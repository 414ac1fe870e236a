// Lanczos resampling (window 3) of a whole bitmap into another of any size,
// over all four channels with premultiplied alpha, separable, spread over
// threads.
#pragma once

#include <vector>

#include "Bitmap32.h"

// The Lanczos kernel of window `lobes`: sinc(x) * sinc(x / lobes) inside
// the window, 0 outside.
double LanczosKernel(double x, int lobes = 3);

// The taps of one axis: for every target index the source indices
// first .. first + count - 1 with their weights, which sum to 1. All target
// indices share one count so that the inner loops have a fixed length;
// taps that fall outside the source carry weight 0.
struct ResampleTaps {
  int count = 0;
  std::vector<int> first;
  std::vector<float> weights;  // count per target index
};
// Taps for scaling `sourceLength` pixels to `targetLength`, pixel centres
// mapped onto each other; the kernel widens by the reduction factor when
// reducing. Both lengths must be positive.
ResampleTaps LanczosTaps(int sourceLength, int targetLength);

// Draws the whole of `source` scaled into the whole of `target` (already
// sized). Colours are weighted by their alpha while they are filtered and
// divided back after, so a transparent pixel's hidden colour never shows;
// an image whose pixels share one alpha gives the same bytes without. `threads` 0 uses one per processor; the result is
// the same for every thread count. An empty source clears the target to 0.
void ResampleLanczos(const TBitmap32& source, TBitmap32& target, int threads = 0);
