// Placement arithmetic of the parameter dialog in dialog units and pixels:
// conversions back from pixels, anchoring, the parts of a slider, centring
// the dialog, and the bands of the gradient background.
#pragma once

#include <cstdint>

struct UnitRect {
  std::int32_t x, y, width, height;
};

// n x 4 / b with b = (alphabetWidth / 26 + 1) / 2, the dialog font's
// average character width from the width of "A..Za..z"; 0 when undefined.
// Rounded to the nearest unit, so that a place measured in pixels gives
// back the units it was made from.
std::int32_t PixelsToDialogX(std::int32_t n, std::int32_t alphabetWidth);
// n x 8 / the font's character height, rounded the same way; 0 when undefined.
std::int32_t PixelsToDialogY(std::int32_t n, std::int32_t charHeight);

struct AnchorDistance {
  std::int32_t x, y;
};
// The distances an anchor keeps, taken from a control's place in a client
// of width x height dialog units.
AnchorDistance AnchorDistances(std::int32_t bits, const UnitRect& r, std::int32_t width, std::int32_t height);
// Where an anchored control goes in a client of the new size; the preview
// area keeps at least 10 x 10.
UnitRect AnchoredRect(std::int32_t bits, const UnitRect& r, AnchorDistance d, std::int32_t width, std::int32_t height,
                      bool isPreviewArea);

// A slider's value box in dialog units: centred below a vertical bar,
// right of a horizontal one and centred on it.
UnitRect ValueBoxRect(const UnitRect& bar, std::int32_t boxWidth, std::int32_t boxHeight, bool vertical);
// The label's origin in dialog units before it is moved by its own pixel
// size (LabelPixelOrigin).
struct PixelPoint {
  std::int32_t x, y;
};
PixelPoint LabelUnitOrigin(const UnitRect& bar, bool vertical);
// origin: LabelUnitOrigin converted to pixels; barWidth, barHeight: the
// bar's size in pixels; the label's measured size in pixels.
PixelPoint LabelPixelOrigin(PixelPoint origin, std::int32_t barWidth, std::int32_t barHeight, std::int32_t labelWidth,
                            std::int32_t labelHeight, bool vertical);

struct PixelRect {
  std::int32_t left, top, right, bottom;
};
// A window of the given size centred in an area (a third from the top),
// then kept within the work area's width and height.
PixelPoint CentredWindowOrigin(const PixelRect& area, std::int32_t windowWidth, std::int32_t windowHeight,
                               std::int32_t workWidth, std::int32_t workHeight);

constexpr int kGradientBands = 64;
// Band k's colour (0x00BBGGRR) between colours a and b.
std::int32_t GradientBandColor(std::int32_t a, std::int32_t b, int k);
// Band k's first and end row (or column) in an extent of n pixels.
struct BandSpan {
  std::int32_t begin, end;
};
BandSpan GradientBandSpan(int k, std::int32_t n);
