// The product's set-up on the first opening of its dialog (product event 0):
// the filter title, the dialog's size and colours, OK and Cancel, the
// preview area and the two sliders the effect reads.
#pragma once

#include <cstdint>

// Answers 1, as product handlers that did their work do.
std::int32_t SetUpProductControls();
// Gives the controls, built anew from the stored table in slot order, the
// focus and Tab order of the set-up and the names screen readers say for
// them (product event 6). Answers 1.
std::int32_t ArrangeProductControls();
