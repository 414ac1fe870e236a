// Moving a bitmap's pixels within it, as a view's kept drawing follows a
// scroll and only the uncovered strips need drawing afresh.
#pragma once

#include "Bitmap32.h"

// Moves the pixels so that the one at (x + dx, y + dy) comes to (x, y).
// Pixels with nothing to come from (the strips the move uncovers) keep what
// they held.
void ShiftPixels(TBitmap32& bitmap, int dx, int dy);
