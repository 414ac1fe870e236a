// Conversion of a plug-in's pixel map (displayPixels) into a 32-bit bitmap.
#pragma once

#include "Bitmap32.h"
#include "FilterInterface.h"

// Reads `area` of `map` into `target` (resized to the area, alpha 255): red,
// green and blue at +0, +1, +2 of each pixel, colBytes apart within a row and
// rowBytes apart between rows. An empty or inverted area gives an empty bitmap.
void ConvertPixelMap(const PSPixelMap& map, const VRect& area, TBitmap32& target);
