/*
 * Turns lengths drawn at 96 DPI into screen pixels, either by DPI alone or by one factor that also
 * covers the text that grew most.
 */
#include "LayoutScale.h"

#include <algorithm>
#include <cmath>

int ScaledForDpi(int pixels, int dpi) {
  // Widened before multiplying so the product cannot overflow; 5 pixels at 144 DPI give (720 + 48)
  // / 96 = 8, and -5 gives -8.
  const long long product = static_cast<long long>(pixels) * dpi;
  const long long half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
}

TLayoutScale::TLayoutScale(int dpi, const std::vector<TextGrowth>& texts) : FDpi(dpi) {
  // Never below 1, so a layout does not shrink under 96 DPI.
  FFactor = std::max(1.0, double(dpi) / kDesignDpi);
  for (const TextGrowth& t : texts) {
    if (t.designWidth > 0) FFactor = std::max(FFactor, double(t.width) / t.designWidth);
    if (t.designHeight > 0) FFactor = std::max(FFactor, double(t.height) / t.designHeight);
  }
}

int TLayoutScale::operator()(int designPixels) const {
  // At the design's own scale every length stays exactly as drawn.
  if (FFactor == 1.0) return designPixels;
  return static_cast<int>(std::lround(designPixels * FFactor));
}
