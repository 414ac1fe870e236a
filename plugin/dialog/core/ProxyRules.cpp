#include "ProxyRules.h"

namespace {

// Rounds up for a >= 0 and b > 0: 7 over 2 gives 4.
std::int32_t CeilDiv(std::int32_t a, std::int32_t b) { return (a + b - 1) / b; }

}  // namespace

std::int32_t FitDivisor(std::int32_t height, std::int32_t width, std::int32_t areaHeight, std::int32_t areaWidth) {
    if (height <= 0 || width <= 0) return 1;
    std::int32_t h = areaHeight - 2, w = areaWidth - 2;
    if (h > height) h = height;
    if (w > width) w = width;
    if (h <= 0 || w <= 0) return 16;
    const std::int32_t byHeight = CeilDiv(height, h), byWidth = CeilDiv(width, w);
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

ProxyRect CroppedScaledRect(const ProxyRect& filter, std::int32_t divisor, std::int32_t areaHeight,
                            std::int32_t areaWidth) {
    ProxyRect r{CeilDiv(filter.top, divisor), CeilDiv(filter.left, divisor), filter.bottom / divisor,
                filter.right / divisor};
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
