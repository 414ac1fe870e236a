/*
 * Works out dialog placement in integers and keeps no state, so callers carry results between
 * steps. AnchorDistances measures a control in the old client size, and AnchoredRect applies those
 * distances, with the same bits, to the new one.
 */
#include "LayoutRules.h"

namespace {

// n x scale / base, rounded half away from zero.
std::int32_t ScaledRounded(std::int32_t n, std::int32_t scale, std::int32_t base) {
  // Division truncates toward zero, so half the base is added away from zero: -3 x 4 / 8 becomes
  // (-12 - 4) / 8 = -2. The 64-bit product keeps n x scale from overflowing.
  const std::int64_t product = std::int64_t(n) * scale;
  const std::int64_t half = base / 2;
  return std::int32_t(product >= 0 ? (product + half) / base : (product - half) / base);
}

}  // namespace

std::int32_t PixelsToDialogX(std::int32_t n, std::int32_t alphabetWidth) {
  // Rounds the average over 52 letters: width 338 gives 13, then 14 / 2 = 7. A width below 26
  // gives 0, caught next.
  const std::int32_t b = (alphabetWidth / 26 + 1) / 2;
  if (n == 0 || b <= 0) return 0;
  return ScaledRounded(n, 4, b);
}

std::int32_t PixelsToDialogY(std::int32_t n, std::int32_t charHeight) {
  if (n == 0 || charHeight <= 0) return 0;
  return ScaledRounded(n, 8, charHeight);
}

// Without a centre bit the distance runs to the far edge: x 150 and width 40 in a client 200 wide
// keep 10.
AnchorDistance AnchorDistances(std::int32_t bits, const UnitRect& r, std::int32_t width, std::int32_t height) {
  AnchorDistance d{};
  d.x = (bits & 0x10) ? r.x - width / 2 : width - (r.x + r.width);
  d.y = (bits & 0x20) ? r.y - height / 2 : height - (r.y + r.height);
  return d;
}

// A centre bit overrides the edge bits. Keeping 10 as the client grows to 300, a control at x 150,
// 40 wide, moves to 250 with the right bit alone, or widens to 140 with left and right. The near
// edge alone changes nothing.
UnitRect AnchoredRect(std::int32_t bits, const UnitRect& r, AnchorDistance d, std::int32_t width, std::int32_t height,
                      bool isPreviewArea) {
  UnitRect out = r;
  if (bits & 0x10)
    out.x = width / 2 + d.x;
  else if ((bits & 0x01) && (bits & 0x02))
    out.width = width - d.x - out.x;
  else if (bits & 0x02)
    out.x = width - d.x - out.width;
  if (bits & 0x20)
    out.y = height / 2 + d.y;
  else if ((bits & 0x04) && (bits & 0x08))
    out.height = height - d.y - out.y;
  else if (bits & 0x08)
    out.y = height - d.y - out.height;
  if (isPreviewArea) {
    if (out.width < 10) out.width = 10;
    if (out.height < 10) out.height = 10;
  }
  return out;
}

UnitRect ValueBoxRect(const UnitRect& bar, std::int32_t boxWidth, std::int32_t boxHeight, bool vertical) {
  if (vertical) return {bar.x + (bar.width - boxWidth) / 2, bar.y + bar.height + 2, boxWidth, boxHeight};
  return {bar.x + bar.width + 5, bar.y + (bar.height - boxHeight) / 2, boxWidth, boxHeight};
}

PixelPoint LabelUnitOrigin(const UnitRect& bar, bool vertical) {
  if (vertical) return {bar.x, bar.y - 10};
  return {bar.x - 5, bar.y};
}

PixelPoint LabelPixelOrigin(PixelPoint origin, std::int32_t barWidth, std::int32_t barHeight, std::int32_t labelWidth,
                            std::int32_t labelHeight, bool vertical) {
  if (vertical) return {origin.x + (barWidth - labelWidth) / 2, origin.y};
  return {origin.x - labelWidth, origin.y + (barHeight - labelHeight) / 2};
}

PixelPoint CentredWindowOrigin(const PixelRect& area, std::int32_t windowWidth, std::int32_t windowHeight,
                               std::int32_t workWidth, std::int32_t workHeight) {
  const std::int32_t spareX = area.right - area.left - windowWidth;
  const std::int32_t spareY = area.bottom - area.top - windowHeight;
  // Negative spare space counts as 0, so an oversized window starts at the area's corner.
  PixelPoint p{area.left + (spareX > 0 ? spareX : 0) / 2, area.top + (spareY > 0 ? spareY : 0) / 3};
  // The work area is taken to start at 0; a window larger than it is placed at 0.
  if (p.x + windowWidth > workWidth) p.x = workWidth - windowWidth > 0 ? workWidth - windowWidth : 0;
  if (p.y + windowHeight > workHeight) p.y = workHeight - windowHeight > 0 ? workHeight - windowHeight : 0;
  return p;
}

std::int32_t GradientBandColor(std::int32_t a, std::int32_t b, int k) {
  std::int32_t color = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::int32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    // The divisor is kGradientBands - 1, so band 0 is exactly a and band 63 exactly b; from 0 to
    // 255, band 21 gives 85.
    const std::int32_t c = (63 * ca + k * (cb - ca)) / 63;
    color |= (c & 0xFF) << shift;
  }
  return color;
}

BandSpan GradientBandSpan(int k, std::int32_t n) {
  // Each band ends where the next begins, leaving no gaps: for n = 100, band 0 is 0 to 1 and band
  // 1 is 1 to 3. Below 64 pixels some bands are empty.
  return {std::int32_t(std::int64_t(k) * n / kGradientBands), std::int32_t(std::int64_t(k + 1) * n / kGradientBands)};
}
