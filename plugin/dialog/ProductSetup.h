// The product's set-up on the first opening of its dialog (product event 0):
// the filter title, the dialog's size and colours, OK and Cancel, the
// preview area and the two sliders the effect reads.
#pragma once

#include <cstdint>

// Answers 1, as product handlers that did their work do.
std::int32_t SetUpProductControls();
