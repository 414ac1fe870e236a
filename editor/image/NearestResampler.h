// Nearest-neighbour sampling of a bitmap shown at a scale, portable so that
// the view's arithmetic is tested natively.
#pragma once

#include "Bitmap32.h"

// Maps a display coordinate (image scaled by `scale`, pixel centre sampling)
// to the image pixel shown there.
int NearestSourceIndex(int displayCoordinate, double scale);

// Fills `target` (already sized to the viewport) with the part of `source`
// that a viewport whose top-left corner sits at display point
// (originX, originY) shows at `scale`; display points outside the image get
// `background`.
void ResampleNearest(const TBitmap32& source, double scale, int originX, int originY, TColor32 background,
                     TBitmap32& target);
