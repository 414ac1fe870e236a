/*
 * Works out preview geometry in steps: a divisor is chosen, the filter rectangle is scaled and
 * cropped to the area, and the crop is then panned within the scaled rectangle.
 */
#include "ProxyRules.h"

namespace {

// Rounds up for non-negative a and positive b: 7 / 2 gives 4.
std::int32_t CeilDiv(std::int32_t a, std::int32_t b) { return (a + b - 1) / b; }

}  // namespace

std::int32_t FitDivisor(std::int32_t height, std::int32_t width, std::int32_t areaHeight, std::int32_t areaWidth) {
  if (height <= 0 || width <= 0) return 1;
  std::int32_t h = areaHeight - 2, w = areaWidth - 2;
  if (h > height) h = height;
  if (w > width) w = width;
  // An area with no inner space gets the strongest reduction instead of a division by zero.
  if (h <= 0 || w <= 0) return 16;
  const std::int32_t byHeight = CeilDiv(height, h), byWidth = CeilDiv(width, w);
  // The tighter direction decides, then the loop lowers the divisor until neither side vanishes. A
  // 3 x 1000 rectangle in a 102 x 102 area starts at 10 and ends at 3, as 3 / 10 would be 0.
  std::int32_t divisor = byHeight > byWidth ? byHeight : byWidth;
  while (divisor > 1 && (height / divisor == 0 || width / divisor == 0)) --divisor;
  return divisor;
}

std::int32_t ClampZoomDivisor(std::int32_t divisor) {
  if (divisor <= 0) return 1;
  if (divisor == 13) return 14;
  if (divisor >= 15) return 16;
  return divisor;
}

ProxyRect ScaledRect(const ProxyRect& filter, std::int32_t divisor) {
  // Rounding inwards keeps scaled pixels inside the filter: 10 to 25 at divisor 4 becomes 3 to 6.
  return {CeilDiv(filter.top, divisor), CeilDiv(filter.left, divisor), filter.bottom / divisor, filter.right / divisor};
}

ProxyRect CroppedScaledRect(const ProxyRect& filter, std::int32_t divisor, std::int32_t areaHeight,
                            std::int32_t areaWidth) {
  ProxyRect r = ScaledRect(filter, divisor);
  if (areaWidth < r.right - r.left) {
    r.left += (r.right - r.left - areaWidth) / 2;
    r.right = r.left + areaWidth;
  }
  if (areaHeight < r.bottom - r.top) {
    r.top += (r.bottom - r.top - areaHeight) / 2;
    r.bottom = r.top + areaHeight;
  }
  return r;
}

namespace {

// One direction of the pan: shift by the offset, then back inside [low, high).
void PanAxis(std::int32_t& begin, std::int32_t& end, std::int32_t low, std::int32_t high, std::int32_t divisor,
             std::int32_t& offset) {
  const std::int32_t shift = offset / divisor;
  begin += shift;
  end += shift;
  if (begin < low) {
    const std::int32_t d = low - begin;
    begin += d;
    end += d;
    // Correcting the offset keeps it in step with the rectangle. With 40 to 60 inside 0 to 100,
    // divisor 4 and offset 200, the other branch turns 90 to 110 into 80 to 100 and the offset
    // into 160.
    offset += d * divisor;
  } else if (end > high) {
    const std::int32_t d = end - high;
    begin -= d;
    end -= d;
    offset -= d * divisor;
  }
}

}  // namespace

ProxyRect PannedRect(const ProxyRect& cropped, const ProxyRect& scaled, std::int32_t divisor, PanOffset& pan) {
  ProxyRect r = cropped;
  PanAxis(r.left, r.right, scaled.left, scaled.right, divisor, pan.x);
  PanAxis(r.top, r.bottom, scaled.top, scaled.bottom, divisor, pan.y);
  return r;
}
