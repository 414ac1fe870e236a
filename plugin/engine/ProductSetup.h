// The product's set-up on the first opening of its dialog (product event 0):
// the filter title and the two sliders the effect reads, with their ranges,
// starting values and reset values. Portable: it fills the records only; the
// windows of the controls are made by the dialog that shows them.
#pragma once

#include <cstdint>

#include "FilterContext.h"
#include "ParameterBlock.h"

// Writes the title into the run's filter texts and sets up slots 2
// (strength, 0 to 100, 25) and 3 (band thickness, 1 to 100, 2) as recorded
// sliders. Answers 1, as product handlers that did their work do.
std::int32_t SetUpProductControls(FilterContext& context, ParameterBlock& params);
