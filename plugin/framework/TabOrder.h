// The order in which Tab visits a dialog's controls is the z-order of their
// windows, and the first control in it takes the focus when the dialog opens.
#pragma once

#include <span>

// Puts the windows of these slots behind the dialog's other children, slot
// after slot in the order given; a slot's own windows (main window, label,
// value box) keep their order among themselves.
void ArrangeTabOrder(std::span<const int> slots);
