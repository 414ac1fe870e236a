// How a layout drawn for 96 DPI grows on a scaled screen: by the screen's DPI,
// and further where its texts, measured in the font the screen gets, grew
// more than that (fonts are hinted and substituted, so they do not grow
// exactly with the DPI). At 96 DPI with the design's own font it is the
// design, pixel for pixel.
#pragma once

#include <vector>

constexpr int kDesignDpi = 96;

// `pixels` at 96 DPI as pixels at `dpi`, rounded to the nearest (halves
// away from zero).
int ScaledForDpi(int pixels, int dpi);

class TLayoutScale {
 public:
  // A text's width and height as the design measured them and as they
  // measure now.
  struct TextGrowth {
    int designWidth, designHeight, width, height;
  };
  TLayoutScale() = default;
  TLayoutScale(int dpi, const std::vector<TextGrowth>& texts);

  // A design length (a coordinate, a width) at this scale.
  int operator()(int designPixels) const;
  int Dpi() const { return FDpi; }
  double Factor() const { return FFactor; }

 private:
  int FDpi = kDesignDpi;
  double FFactor = 1.0;
};
