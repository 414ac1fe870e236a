// The board behind pixels that are not opaque.
#include <gtest/gtest.h>

#include "Checkerboard.h"

namespace {
TBitmap32 Filled(int w, int h, TColor32 c) {
  TBitmap32 b(w, h);
  b.Clear(c);
  return b;
}
}  // namespace

TEST(Checkerboard, TransparentPixelsShowSquaresAndOpaqueOnesThemselves) {
  TBitmap32 picture = Filled(32, 16, 0);  // transparent black
  picture.SetPixel(5, 5, Color32(10, 20, 30));
  LayOnCheckerboard(picture, 0, 0, 8);
  EXPECT_EQ(picture.Pixel(0, 0), kCheckerLight);
  EXPECT_EQ(picture.Pixel(7, 7), kCheckerLight);
  EXPECT_EQ(picture.Pixel(8, 0), kCheckerMid);
  EXPECT_EQ(picture.Pixel(0, 8), kCheckerMid);
  EXPECT_EQ(picture.Pixel(8, 8), kCheckerLight);
  EXPECT_EQ(picture.Pixel(31, 15), kCheckerLight);
  EXPECT_EQ(picture.Pixel(5, 5), Color32(10, 20, 30));
  EXPECT_FALSE(AnyTranslucent(picture));
}

TEST(Checkerboard, StaysInPlaceWhenThePictureMovesOverIt) {
  // The picture's corner 3 pixels right of and 10 below the board's.
  TBitmap32 moved = Filled(16, 8, 0);
  LayOnCheckerboard(moved, 3, 10, 8);
  EXPECT_EQ(moved.Pixel(0, 0), kCheckerMid);    // board (3, 10)
  EXPECT_EQ(moved.Pixel(5, 0), kCheckerLight);  // board (8, 10)
  EXPECT_EQ(moved.Pixel(5, 6), kCheckerMid);    // board (8, 16)
  // Before the board's corner, in either direction.
  TBitmap32 before = Filled(4, 4, 0);
  LayOnCheckerboard(before, -1, -1, 8);
  EXPECT_EQ(before.Pixel(0, 0), kCheckerLight);  // board (-1, -1)
  EXPECT_EQ(before.Pixel(1, 0), kCheckerMid);    // board (0, -1)
  EXPECT_EQ(before.Pixel(1, 1), kCheckerLight);  // board (0, 0)
}

TEST(Checkerboard, HalfTransparentPixelsMixWithTheBoard) {
  TBitmap32 picture = Filled(16, 1, Color32(0, 0, 255, 128));
  LayOnCheckerboard(picture, 0, 0, 8);
  // 128/255 of the colour, 127/255 of the grey, rounded.
  EXPECT_EQ(picture.Pixel(0, 0), Color32(102, 102, 230));
  EXPECT_EQ(picture.Pixel(8, 0), Color32(76, 76, 204));
}

TEST(Checkerboard, TellsTranslucentPicturesFromOpaqueOnes) {
  TBitmap32 picture = Filled(7, 3, Color32(1, 2, 3));
  EXPECT_FALSE(AnyTranslucent(picture));
  picture.SetPixel(6, 2, Color32(1, 2, 3, 254));
  EXPECT_TRUE(AnyTranslucent(picture));
  EXPECT_FALSE(AnyTranslucent(TBitmap32()));
  // Large enough to be read by several threads: the first pixel and the last.
  TBitmap32 large = Filled(3000, 2000, Color32(9, 9, 9));
  EXPECT_FALSE(AnyTranslucent(large));
  large.SetPixel(2999, 1999, Color32(9, 9, 9, 0));
  EXPECT_TRUE(AnyTranslucent(large));
  large.SetPixel(2999, 1999, Color32(9, 9, 9));
  large.SetPixel(0, 0, Color32(9, 9, 9, 200));
  EXPECT_TRUE(AnyTranslucent(large));
}
