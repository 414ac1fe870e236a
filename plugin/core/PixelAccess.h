// Clamped single-sample access to the output rectangle of the pass in
// progress. Reads outside the rectangle return the nearest edge sample;
// writes outside it are dropped; values are clamped to the sample range.
#pragma once

#include <cstdint>

struct FilterContext;

// Chooses the 8-bit or 16-bit routines for the context's image mode.
void ChoosePixelAccess(FilterContext& context);

// A value brought into 0..maximum as a write stores it: clamped, never wrapped.
inline std::int32_t ClampToSampleRange(std::int32_t value, std::int32_t maximum) {
  if (value < 0 || value > maximum) return value <= 0 ? 0 : maximum;
  return value;
}
