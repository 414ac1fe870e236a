/*
 * Turns a stored picture upright in place, by at most one rotation followed by at most one
 * mirroring. The order matters: the mirror steps work on the already turned picture, whose sides
 * may have swapped.
 */
#include "Orientation.h"

#include <algorithm>
#include <utility>

#include "QuarterTurns.h"

namespace {

void MirrorRows(TBitmap32& image) {
  for (int y = 0; y < image.Height(); ++y) std::reverse(image.ScanLine(y), image.ScanLine(y) + image.Width());
}

void FlipRows(TBitmap32& image) {
  for (int top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.ScanLine(top), image.ScanLine(top) + image.Width(), image.ScanLine(bottom));
}

void Turn(TBitmap32& image, QuarterTurn turn) {
  // RotateQuarter needs two different bitmaps, so the result is built apart and then moved in.
  TBitmap32 turned;
  RotateQuarter(image, turn, turned);
  image = std::move(turned);
}

}  // namespace

void MakeUpright(TBitmap32& image, int orientation) {
  if (image.Empty() || orientation < 2 || orientation > 8) return;
  // A quarter turn first where the sides swap; then a mirror image where
  // the way is a mirrored one.
  if (orientation == 3) Turn(image, QuarterTurn::Turn180);
  // For 5, (x, y) turns to (H-1-y, x), and mirroring that width of H gives (y, x).
  if (orientation >= 5 && orientation <= 7) Turn(image, QuarterTurn::Right90);
  if (orientation == 8) Turn(image, QuarterTurn::Left90);
  if (orientation == 2 || orientation == 5) MirrorRows(image);
  if (orientation == 4 || orientation == 7) FlipRows(image);
  image.Changed();
}
