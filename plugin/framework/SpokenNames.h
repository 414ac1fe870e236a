// The names screen readers say for controls whose own text is a value, a
// sign or nothing: the control's windows answer the accessibility layer's
// request with the system's own object for them, renamed.
#pragma once

#include <cstdint>

// Names the main window and value box of a slot in use. The name must live
// as long as the module (the product's tables); the windows keep it until
// they are destroyed. Answers 1, or 0 for a slot not in use.
std::int32_t SetControlSpokenName(int slot, const char* name);
