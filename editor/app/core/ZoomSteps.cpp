#include "ZoomSteps.h"

#include <algorithm>
#include <cmath>

namespace {
// Single-precision reciprocals drift (1/(1/s - 1) may land just above 1), which
// would make the next step from "1" go to almost 0; so every result is put
// back on its exact step, a whole number or the reciprocal of one.
float OnStep(double scale) {
  if (scale >= 1.0 - 1e-4) return float(std::round(scale));
  return float(1.0 / std::round(1.0 / scale));
}
}  // namespace

float ZoomInStep(float scale) {
  const double s = scale;
  if (s >= 1.0) return OnStep(std::min(s + 1.0, double(kMaxZoom)));
  return OnStep(1.0 / (1.0 / s - 1.0));
}

float ZoomOutStep(float scale) {
  const double s = scale;
  if (s > 1.0) return OnStep(s - 1.0);
  const double next = 1.0 / (1.0 / s + 1.0);
  return next < double(kMinZoom) ? kMinZoom : OnStep(next);
}
