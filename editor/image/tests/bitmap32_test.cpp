/*
 * Pins down the contract of TBitmap32: pixel layout in memory, size limits, access outside the
 * bounds, copying, moving, and the sharing of pixel blocks. Change handlers are counted where it
 * matters that one operation gives exactly one notice, and only to the bitmap that changed. The
 * size and assignment cases run from tables, so a new shape needs just another entry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>

#include "Bitmap32.h"

TEST(Bitmap32, ComponentsSitInMemoryAsBlueGreenRedAlpha) {
  TBitmap32 bmp(1, 1);
  bmp.SetPixel(0, 0, Color32(0x11, 0x22, 0x33, 0x44));
  unsigned char bytes[4];
  std::memcpy(bytes, bmp.Bits(), 4);
  // The packed value is 0x44112233, and its lowest byte, blue, comes first in little-endian
  // memory.
  EXPECT_EQ(bytes[0], 0x33);
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x11);
  EXPECT_EQ(bytes[3], 0x44);
  const TColor32 c = bmp.Pixel(0, 0);
  EXPECT_EQ(RedComponent(c), 0x11);
  EXPECT_EQ(GreenComponent(c), 0x22);
  EXPECT_EQ(BlueComponent(c), 0x33);
  EXPECT_EQ(AlphaComponent(c), 0x44);
}

TEST(Bitmap32, ScanLinesAreTopRowFirstAndContiguous) {
  TBitmap32 bmp(3, 2);
  bmp.SetPixel(2, 0, 7);
  bmp.SetPixel(0, 1, 9);
  EXPECT_EQ(bmp.ScanLine(0)[2], 7u);
  EXPECT_EQ(bmp.ScanLine(1)[0], 9u);
  // Row 1 starts at index 3, right after the three pixels of row 0: there is no padding, hence 3 *
  // 2 * 4 = 24 bytes.
  EXPECT_EQ(bmp.Bits()[3], 9u);
  EXPECT_EQ(bmp.ByteSize(), 24u);
}

TEST(Bitmap32, SetSizeClearsAndNotifies) {
  TBitmap32 bmp(2, 2);
  // Filled with non-zero pixels first, so that any left over after the resize would show.
  bmp.Clear(5);
  int notices = 0;
  bmp.OnChange = [&] { ++notices; };
  bmp.SetSize(4, 3);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(bmp.Width(), 4);
  EXPECT_EQ(bmp.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bmp.Pixel(x, y), 0u);
}

// A zero on one side is expected to turn both sides to zero: 5 x 0 becomes 0 x 0.
struct SizeCase {
  int w, h;
  int expectW, expectH;
};
class Bitmap32Sizes : public ::testing::TestWithParam<SizeCase> {};
TEST_P(Bitmap32Sizes, ZeroInEitherDirectionIsEmpty) {
  const SizeCase c = GetParam();
  TBitmap32 bmp(c.w, c.h);
  EXPECT_EQ(bmp.Width(), c.expectW);
  EXPECT_EQ(bmp.Height(), c.expectH);
  EXPECT_EQ(bmp.Empty(), c.expectW == 0);
}
INSTANTIATE_TEST_SUITE_P(All, Bitmap32Sizes,
                         ::testing::Values(SizeCase{0, 0, 0, 0}, SizeCase{5, 0, 0, 0}, SizeCase{0, 5, 0, 0},
                                           SizeCase{1, 1, 1, 1}, SizeCase{640, 480, 640, 480}));

TEST(Bitmap32, BadSizesThrowAndKeepTheBitmap) {
  TBitmap32 bmp(2, 1);
  bmp.SetPixel(1, 0, 3);
  EXPECT_THROW(bmp.SetSize(-1, 5), std::invalid_argument);
  // The product, 10,000,000,000, does not fit in 32 bits; wrapped, it would be 1410065408, which
  // looks like a valid count.
  EXPECT_THROW(bmp.SetSize(100000, 100000), std::invalid_argument);
  // Few pixels, but a side too long for the view's coordinates.
  EXPECT_THROW(bmp.SetSize(TBitmap32::kMaxSide + 1, 1), std::invalid_argument);
  EXPECT_EQ(bmp.Width(), 2);
  EXPECT_EQ(bmp.Pixel(1, 0), 3u);
}

TEST(Bitmap32, OutsideReadsZeroAndWritesNothing) {
  TBitmap32 bmp(2, 2);
  bmp.Clear(1);
  // One step beyond each edge. By index alone (2, 0) would land on pixel (0, 1), so the bounds
  // have to be checked per coordinate.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    EXPECT_EQ(bmp.Pixel(x, y), 0u);
    bmp.SetPixel(x, y, 8);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bmp.Bits()[i], 1u);
}

TEST(Bitmap32, CopyIsDeepAndKeepsItsOwnHandler) {
  TBitmap32 a(3, 3);
  a.Clear(Color32(1, 2, 3));
  int aNotices = 0, bNotices = 0;
  a.OnChange = [&] { ++aNotices; };
  TBitmap32 b(1, 1);
  b.OnChange = [&] { ++bNotices; };
  b = a;
  EXPECT_TRUE(b.SamePixels(a));
  EXPECT_EQ(bNotices, 1);
  // Writing to the copy must leave the original's pixels alone and its handler silent.
  b.SetPixel(0, 0, 0);
  EXPECT_EQ(a.Pixel(0, 0), Color32(1, 2, 3));
  EXPECT_EQ(aNotices, 0);
  TBitmap32 c(a);
  EXPECT_FALSE(c.OnChange);
  EXPECT_TRUE(c.SamePixels(a));
}

TEST(Bitmap32, MoveLeavesTheSourceEmpty) {
  TBitmap32 a(4, 4);
  TBitmap32 b(std::move(a));
  EXPECT_EQ(b.Width(), 4);
  EXPECT_TRUE(a.Empty());  // NOLINT(bugprone-use-after-move)
  a = std::move(b);
  EXPECT_EQ(a.Width(), 4);
}

TEST(Bitmap32, DeleteFreesEverything) {
  TBitmap32 a(10, 10);
  a.Delete();
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.ByteSize(), 0u);
}

TEST(Bitmap32, AdoptedPixelsReplaceSharedOnesWithoutTouchingTheOtherOwner) {
  TBitmap32 a(4, 3);
  a.Clear(Color32(9, 8, 7));
  TBitmap32 b = a;
  EXPECT_TRUE(b.Shared());
  std::shared_ptr<TPixelBlock> block = NewPixelBlock(12);
  // Noted before the move, which leaves `block` null.
  TColor32* pixels = block->Data;
  b.AdoptPixels(std::move(block));
  EXPECT_FALSE(b.Shared());
  // Once b has let go of the common block, a is its only owner.
  EXPECT_FALSE(a.Shared());
  EXPECT_EQ(b.Bits(), pixels);  // taken as it is: no copy
  b.Clear(0);
  EXPECT_EQ(a.Pixel(3, 2), Color32(9, 8, 7));
  // A 4 x 3 bitmap needs 12 pixels, so 11 are refused, as is null; after either refusal the
  // earlier block is still in place.
  EXPECT_THROW(b.AdoptPixels(NewPixelBlock(11)), std::invalid_argument);
  EXPECT_THROW(b.AdoptPixels(nullptr), std::invalid_argument);
  EXPECT_EQ(b.Bits(), pixels);
}

struct AssignCase {
  const char* name;
  int fromW, fromH, toW, toH;
};
class Bitmap32Assign : public ::testing::TestWithParam<AssignCase> {};
TEST_P(Bitmap32Assign, CopiesSizeAndPixelsAndNotifies) {
  const AssignCase& c = GetParam();
  TBitmap32 from(c.fromW, c.fromH);
  for (int y = 0; y < c.fromH; ++y)
    for (int x = 0; x < c.fromW; ++x) from.SetPixel(x, y, Color32(std::uint8_t(x), std::uint8_t(y), 7, 200));
  TBitmap32 to(c.toW, c.toH);
  // Source pixels have blue 7 and this fill has 3, so a pixel that was not overwritten fails the
  // comparison.
  to.Clear(Color32(1, 2, 3));
  int changes = 0;
  to.OnChange = [&] { ++changes; };
  to.Assign(from);
  EXPECT_EQ(to.Width(), c.fromW);
  EXPECT_EQ(to.Height(), c.fromH);
  EXPECT_TRUE(to.SamePixels(from));
  EXPECT_EQ(changes, 1);
}
// 5 x 3 and 3 x 5 both hold 15 pixels, so reusing memory on the count alone must still update the
// sides. The empty source must shrink the target to nothing and still give one notice.
INSTANTIATE_TEST_SUITE_P(All, Bitmap32Assign,
                         ::testing::Values(AssignCase{"SameSize", 5, 3, 5, 3},
                                           AssignCase{"SamePixelCountOtherShape", 5, 3, 3, 5},
                                           AssignCase{"Larger", 6, 4, 2, 2}, AssignCase{"Smaller", 2, 2, 6, 4},
                                           AssignCase{"FromEmpty", 0, 0, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
