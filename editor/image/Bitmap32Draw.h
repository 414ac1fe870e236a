// Drawing bitmaps onto Windows device contexts.
#pragma once

#include <windows.h>

#include "Bitmap32.h"

// Copies `bitmap` 1:1 onto `dc` with its top-left corner at (x, y).
void DrawBitmap32(HDC dc, int x, int y, const TBitmap32& bitmap);

// Copies the part of `bitmap` whose top-left corner is (sourceX, sourceY)
// onto `target` of `dc`, 1:1.
void DrawBitmap32Part(HDC dc, const RECT& target, const TBitmap32& bitmap, int sourceX, int sourceY);

// Draws the part of `source` shown at `scale` into `target` on `dc`, the
// rectangle's top-left corner showing display point (originX, originY);
// nearest-neighbour, areas outside the image in `background`.
void DrawBitmap32Scaled(HDC dc, const RECT& target, const TBitmap32& source, double scale, int originX, int originY,
                        TColor32 background);
