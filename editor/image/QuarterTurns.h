// Rotation of a bitmap by quarter turns, whole 32-bit pixels (alpha
// included) copied, in cache-sized blocks.
#pragma once

#include "Bitmap32.h"

// Clockwise angles in degrees.
enum class QuarterTurn { Right90 = 90, Turn180 = 180, Left90 = 270 };

// `target` := `source` turned. For a W x H source: right gives H x W with
// (x, y) at (H - 1 - y, x); left gives H x W with (x, y) at (y, W - 1 - x);
// 180 gives W x H with (x, y) at (W - 1 - x, H - 1 - y). `target` keeps its
// memory when it already has the turned size. `source` and `target` must
// be different bitmaps.
void RotateQuarter(const TBitmap32& source, QuarterTurn turn, TBitmap32& target);
