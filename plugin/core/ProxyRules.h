// The preview's zoom arithmetic: the divisor that fits the filter
// rectangle into the preview area, the divisors the host is asked for, and
// the part of the scaled rectangle the area shows.
#pragma once

#include <cstdint>

constexpr std::int32_t kFitZoom = -888;

struct ProxyRect {
  std::int32_t top, left, bottom, right;
};

// The smallest divisor that shows the whole filter rectangle (height x
// width) in an area whose inner size is areaHeight - 2 x areaWidth - 2.
std::int32_t FitDivisor(std::int32_t height, std::int32_t width, std::int32_t areaHeight, std::int32_t areaWidth);
// 1 to 12, 14 and 16: 0 or less becomes 1, 13 becomes 14, 15 and above 16.
std::int32_t ClampZoomDivisor(std::int32_t divisor);
// The filter rectangle divided by the divisor (leading edges rounded up).
ProxyRect ScaledRect(const ProxyRect& filter, std::int32_t divisor);
// The scaled rectangle cropped to the area's size around its centre.
ProxyRect CroppedScaledRect(const ProxyRect& filter, std::int32_t divisor, std::int32_t areaHeight,
                            std::int32_t areaWidth);
// The cropped part moved by the pan offset (full-size pixels) and kept
// inside the scaled rectangle; the offset is corrected by what the edge
// took back.
struct PanOffset {
  std::int32_t x, y;
};
ProxyRect PannedRect(const ProxyRect& cropped, const ProxyRect& scaled, std::int32_t divisor, PanOffset& pan);
