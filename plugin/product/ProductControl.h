// The product's answers to its dialog's events (product event 1) and its
// preparation of every pass (product event 3): the zoom buttons and list,
// the keypad's zoom keys and the first preview's zoom.
#pragma once

#include <cstdint>

std::int32_t OnProductControl();
std::int32_t OnProductBeforePass();
