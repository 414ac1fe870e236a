// The checkerboard that shows through the pixels that are not opaque.
#pragma once

#include "Bitmap32.h"

constexpr TColor32 kCheckerLight = Color32(204, 204, 204);
constexpr TColor32 kCheckerMid = Color32(153, 153, 153);

// Lays `picture` over a board of light and mid grey squares `square` pixels
// wide whose corner square (light) starts `left`, `top` pixels before the
// picture's top-left corner: the board stays where it is on the screen when
// the picture moves over it. Every pixel comes out opaque.
void LayOnCheckerboard(TBitmap32& picture, int left, int top, int square);
