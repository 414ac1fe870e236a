// Image exchange arithmetic: rectangles, steps, buffers, write-back, mask blend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Bitmap32.h"
#include "ByteMap.h"
#include "CombineMem.h"
#include "ImageExchange.h"

namespace {

// A width x height image whose pixel (x, y) has red x, green y, blue x + y
// and alpha 0x80 + x.
TBitmap32 Gradient(int width, int height) {
  TBitmap32 image(width, height);
  // The casts keep the low eight bits, so large images repeat their values. Pixel (200, 100) has
  // blue 300 - 256 = 44 and alpha 328 - 256 = 72.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.SetPixel(x, y, Color32(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y), std::uint8_t(0x80 + x)));
  return image;
}

// The view carries the address and size as they are at the call. The tests build a new one for
// each use, since a view kept across AdoptPixels would still hold the former address.
TImageView32 View(TBitmap32& b) { return {b.Bits(), b.Width(), b.Height()}; }

// The Rect literals in this file list top, left, bottom, right, so {0, 0, 50, 100} is 50 rows of
// 100 columns. Bottom and right are exclusive.
bool SameRect(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

TEST(RectArithmetic, EmptinessAndClipping) {
  struct Case {
    Rect in;
    bool empty;
    Rect clipped;  // against a 100 x 50 image (width 100, height 50)
  };
  // An empty result comes in two forms. A rectangle of no height or width inside the image keeps
  // its coordinates, while one that is inverted or lies outside becomes all zeros. Code that uses
  // a clipped rectangle should therefore ask IsEmptyRect and not compare with zeros.
  const Case cases[] = {
      {{0, 0, 50, 100}, false, {0, 0, 50, 100}},
      {{-10, -5, 20, 30}, false, {0, 0, 20, 30}},
      {{10, 20, 80, 300}, false, {10, 20, 50, 100}},
      {{10, 10, 10, 20}, true, {10, 10, 10, 20}},
      {{10, 30, 20, 30}, true, {10, 30, 20, 30}},
      {{20, 10, 10, 20}, true, {0, 0, 0, 0}},
      {{60, 0, 70, 10}, false, {0, 0, 0, 0}},
      {{0, 120, 10, 130}, false, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, true, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Emptiness is asked of the rectangle before clipping: {60, 0, 70, 10} is not empty by itself,
    // though none of it lies in an image 50 rows high.
    EXPECT_EQ(IsEmptyRect(c.in), c.empty) << c.in.top << "," << c.in.left;
    EXPECT_TRUE(SameRect(ClipRect(c.in, 100, 50), c.clipped)) << c.in.top << "," << c.in.left;
  }
}

TEST(RectArithmetic, StepFromRate) {
  struct Case {
    Fixed rate;
    std::int32_t step;
  };
  // Rates are 16.16 fixed point, so 0x10000 is 1. The step is the whole part and at least 1:
  // 0x18000 (1.5) gives 1, 0x4FFFF (just under 5) gives 4, and zero or negative rates give 1.
  const Case cases[] = {{0, 1}, {0x8000, 1}, {0x10000, 1}, {0x18000, 1}, {0x20000, 2}, {0x4FFFF, 4}, {-0x20000, 1}};
  for (const Case& c : cases) EXPECT_EQ(StepFromRate(c.rate), c.step) << c.rate;
}

TEST(RectArithmetic, ClipForStepKeepsSampledReadsInside) {
  // 101 x 99 image sampled every 2nd pixel: columns 0..100 -> 0..50, rows 0..98 -> 0..49.
  const Rect clipped = ClipForStep(Rect{0, 0, 100, 100}, 101, 99, 2);
  // The limits round up: (101 + 1) / 2 = 51 columns and (99 + 1) / 2 = 50 rows. Rounding down
  // would lose column 100, which is still inside the image.
  EXPECT_TRUE(SameRect(clipped, Rect{0, 0, 50, 51}));
  EXPECT_TRUE(SameRect(ClipForStep(Rect{0, 0, 50, 50}, 100, 100, 2), Rect{0, 0, 50, 50}));
}

TEST(ExchangeBuffer, FillsInterleavedRgbOfTheClippedRectangle) {
  TBitmap32 image = Gradient(40, 30);
  TExchangeBuffer buffer;
  // The top of -5 is clipped to 0, which leaves 8 rows of 10 columns. Data then points at pixel
  // (10, 0), the first one inside the image, and not at a place for row -5.
  const TBufferLayout layout = buffer.Prepare(Rect{-5, 10, 8, 20}, 0, 2, 1, View(image));
  EXPECT_EQ(layout.Data, buffer.Start());
  EXPECT_EQ(layout.ColumnBytes, 3);
  EXPECT_EQ(layout.RowBytes, 30);
  EXPECT_EQ(layout.PlaneBytes, 1);
  ASSERT_EQ(buffer.Size(), 8u * 10u * 3u);
  for (int y = 0; y < 8; ++y)
    for (int x = 10; x < 20; ++x) {
      // Buffer column 0 is image column 10, so x is shifted back before it becomes an offset.
      const std::uint8_t* p = layout.Data + y * layout.RowBytes + (x - 10) * 3;
      EXPECT_EQ(p[0], x);
      EXPECT_EQ(p[1], y);
      EXPECT_EQ(p[2], x + y);
    }
}

TEST(ExchangeBuffer, ReusesBufferForRequestInsideTheFirst) {
  TBitmap32 image = Gradient(40, 30);
  TExchangeBuffer buffer;
  const TBufferLayout first = buffer.Prepare(Rect{0, 0, 30, 40}, 0, 2, 1, View(image));
  first.Data[0] = 0xEE;  // marks the buffer: a reused buffer keeps it
  const TBufferLayout second = buffer.Prepare(Rect{5, 6, 10, 12}, 0, 2, 1, View(image));
  // The second layout points into the first buffer: 5 rows of 40 pixels plus 6 pixels, at 3 bytes
  // each, is offset 618.
  EXPECT_EQ(second.Data, first.Data + (5 * 40 + 6) * 3);
  // The row stride stays that of the first request, 120 bytes, although only 6 pixels are asked
  // for. Rows must be stepped by RowBytes and never by the width of the request.
  EXPECT_EQ(second.RowBytes, first.RowBytes);
  EXPECT_EQ(first.Data[0], 0xEE);
  // Red is x and green is y, so 6 and 5 confirm that the shifted pointer is at column 6, row 5.
  EXPECT_EQ(second.Data[0], 6);
  EXPECT_EQ(second.Data[1], 5);
}

TEST(ExchangeBuffer, RefillsWhenStepPlanesOrAreaDiffer) {
  TBitmap32 image = Gradient(40, 30);
  struct Case {
    Rect rect;
    std::int16_t lo, hi;
    std::int32_t step;
  };
  const Case cases[] = {
      {{0, 0, 5, 5}, 0, 2, 2},      // other step
      {{0, 0, 10, 10}, 0, 0, 1},    // other planes
      {{2, 2, 10, 10}, 0, 2, 1},    // inside the first: reused
      {{-4, -4, 10, 10}, 0, 2, 1},  // clips to the first: reused
      {{5, 5, 15, 15}, 0, 2, 1},    // partly outside the first
  };
  // Runs parallel to the cases above; a case added there needs its entry here at the same index.
  const bool reused[] = {false, false, true, true, false};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TExchangeBuffer buffer;
    buffer.Prepare(Rect{0, 0, 10, 10}, 0, 2, 1, View(image));
    // Start gives read-only access, hence the cast. No refill in these cases can put 0xEE first:
    // the first byte would be red, which is the column, 0 or 5.
    const_cast<std::uint8_t*>(buffer.Start())[0] = 0xEE;
    const Case& c = cases[i];
    const TBufferLayout layout = buffer.Prepare(c.rect, c.lo, c.hi, c.step, View(image));
    // The mark is looked up at the start of the whole buffer, since layout.Data of a reused buffer
    // may point further in, as it does for {2, 2, 10, 10}.
    EXPECT_EQ(buffer.Start()[0] == 0xEE, reused[i]) << i;
    EXPECT_EQ(layout.ColumnBytes, c.hi - c.lo + 1) << i;
  }
}

TEST(ExchangeBuffer, FreshOutputCopiesTheSameInputAndResetForgetsContents) {
  TBitmap32 image = Gradient(30, 20);
  TExchangeBuffer input, output;
  const TBufferLayout in = input.Prepare(Rect{2, 3, 18, 29}, 0, 2, 1, View(image));
  in.Data[0] = 0xEE;  // only a copy of the input buffer carries this byte
  // With the input passed as a twin, a fresh output for the same request is copied from the
  // input's buffer and not read from the image again. The marked byte proves which way was taken.
  TBufferLayout out = output.Prepare(Rect{2, 3, 18, 29}, 0, 2, 1, View(image), &input);
  EXPECT_EQ(out.Data[0], 0xEE);
  EXPECT_EQ(std::memcmp(out.Data + 1, in.Data + 1, output.Size() - 1), 0);
  // Without this the next request, which lies inside the last one, would be served from the old
  // contents.
  output.Reset();
  out = output.Prepare(Rect{2, 3, 10, 10}, 0, 2, 1, View(image), &input);
  EXPECT_EQ(out.Data[0], 3);  // refilled from the image: the area differs from the twin's
  // Columns 3 to 9 are 7 pixels, so 21 bytes.
  EXPECT_EQ(out.RowBytes, 21);
  // An input buffer reused for a later request may carry the plug-in's writes.
  input.Prepare(Rect{2, 3, 18, 29}, 0, 2, 1, View(image));
  output.Reset();
  // The request equals the twin's again, and the input buffer still starts with 0xEE. This time it
  // must not be copied, because the input has been reused since it was filled; the image's red
  // value 3 is expected instead.
  out = output.Prepare(Rect{2, 3, 18, 29}, 0, 2, 1, View(image), &input);
  EXPECT_EQ(out.Data[0], 3);
}

// Only an input buffer for the whole image at full size has room for the
// image's own pixels and can hand its block over to become them.
TEST(ExchangeBuffer, GivesItsBlockForTheImageOnlyWhenTakenWithRoomForIt) {
  struct Case {
    const char* name;
    bool roomForImage;
    // The image is 20 wide and 10 high, so {0, 0, 10, 20} is all of it.
    Rect request;
    std::int32_t step;
    bool given;
  };
  const Case cases[] = {{"whole image", true, Rect{0, 0, 10, 20}, 1, true},
                        {"beyond the image, clipped to it", true, Rect{-4, -4, 30, 30}, 1, true},
                        {"part of the image", true, Rect{0, 0, 9, 20}, 1, false},
                        {"sampled", true, Rect{0, 0, 10, 20}, 2, false},
                        {"no room asked for", false, Rect{0, 0, 10, 20}, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap32 image = Gradient(20, 10);
    // Whether there is room for the image is settled here, before any request. The 200 pixels need
    // 600 bytes as packed RGB but 800 as 32-bit colours, so an ordinary buffer would be too small
    // to become the image.
    TExchangeBuffer buffer(c.roomForImage);
    buffer.Prepare(c.request, 0, 2, c.step, View(image));
    const std::uint8_t* start = buffer.Start();
    std::shared_ptr<TPixelBlock> block = buffer.GiveBlock(image.ByteSize());
    ASSERT_EQ(block != nullptr, c.given);
    if (!block) {
      // A refusal changes nothing: the buffer keeps its block and can still be used.
      EXPECT_EQ(buffer.Start(), start);
      continue;
    }
    // The very same memory is handed over, not a copy.
    EXPECT_EQ(static_cast<const void*>(block->Data), static_cast<const void*>(start));
    // After handing over, the buffer must not hold on to the block: the image is about to own it,
    // and a later request would write into the image's pixels.
    EXPECT_EQ(buffer.Start(), nullptr);
    // The block serves as the image's pixels, and the buffer takes a new one.
    image.AdoptPixels(std::move(block));
    // Writes all 800 bytes, so a block without the room would be overrun here and reported by the
    // sanitizer.
    image.Clear(0x01020304u);
    EXPECT_EQ(static_cast<const void*>(image.Bits()), static_cast<const void*>(start));
    // The same request as before, yet there is nothing left to reuse: the buffer has to get a new
    // block and read the image again.
    buffer.Prepare(c.request, 0, 2, c.step, View(image));
    EXPECT_NE(buffer.Start(), nullptr);
    // 0x02 is the red byte of the colour just cleared to, so the refill has read the adopted
    // pixels.
    EXPECT_EQ(buffer.Start()[0], 0x02);
  }
}

TEST(ExchangeBuffer, RateTwoSamplesEverySecondRowAndColumn) {
  TBitmap32 image = Gradient(100, 100);
  TExchangeBuffer buffer;
  // The rectangle counts sampled pixels, so 50 x 50 at step 2 spans the whole 100 x 100 image.
  const TBufferLayout layout = buffer.Prepare(Rect{0, 0, 50, 50}, 0, 2, StepFromRate(0x20000), View(image));
  ASSERT_EQ(buffer.Size(), 50u * 50u * 3u);
  EXPECT_EQ(layout.RowBytes, 150);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const std::uint8_t* p = layout.Data + y * layout.RowBytes + x * 3;
      // The last buffer pixel, (49, 49), comes from image pixel (98, 98).
      ASSERT_EQ(p[0], 2 * x);
      ASSERT_EQ(p[1], 2 * y);
    }
}

TEST(ExchangeBuffer, ServesExactlyTheRequestedPlanes) {
  TBitmap32 image = Gradient(8, 4);
  struct Case {
    std::int16_t lo, hi;
    std::vector<int> planeOf;  // expected source plane per byte, -1 for a zero byte
  };
  // Plane 3 has no source in the image and is served as zeros, not as alpha. A range whose hi is
  // below lo, such as 2 to 1, means no planes and gives an empty buffer.
  const Case cases[] = {{1, 1, {1}}, {1, 2, {1, 2}}, {0, 3, {0, 1, 2, -1}}, {2, 1, {}}};
  for (const Case& c : cases) {
    TExchangeBuffer buffer;
    const TBufferLayout layout = buffer.Prepare(Rect{0, 0, 4, 8}, c.lo, c.hi, 1, View(image));
    ASSERT_EQ(buffer.Size(), 32u * c.planeOf.size()) << c.lo << c.hi;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        for (std::size_t k = 0; k < c.planeOf.size(); ++k) {
          // In plane order: red, green, blue of the gradient.
          const int expect[] = {x, y, x + y};
          const int plane = c.planeOf[k];
          EXPECT_EQ(layout.Data[y * layout.RowBytes + x * layout.ColumnBytes + int(k)], plane < 0 ? 0 : expect[plane]);
        }
  }
}

TEST(ExchangeBuffer, RequestOutsideTheImageGivesNoPixels) {
  TBitmap32 image = Gradient(10, 10);
  TExchangeBuffer buffer;
  buffer.Prepare(Rect{20, 20, 30, 30}, 0, 2, 1, View(image));
  EXPECT_EQ(buffer.Size(), 0u);
  TPendingOutput pending;
  pending.Area = Rect{20, 20, 30, 30};
  pending.Planes = 3;
  pending.ColumnBytes = 3;
  std::uint8_t dummy[3] = {};
  // A real address, so that the empty result below is owed to the clipping and not to an absent
  // buffer.
  pending.Data = dummy;
  const TBitmap32 before = image;
  // Nothing may be written, and the returned rectangle, which tells what was changed, must be
  // empty.
  EXPECT_TRUE(IsEmptyRect(WriteBackOutput(pending, View(image))));
  EXPECT_TRUE(image.SamePixels(before));
}

TEST(WriteBack, StoresRgbAndKeepsAlpha) {
  TBitmap32 image = Gradient(20, 10);
  TExchangeBuffer buffer;
  // Reaches past the right and bottom edges: rows 2 to 9 and columns 3 to 19 remain, 8 by 17
  // pixels.
  const TBufferLayout layout = buffer.Prepare(Rect{2, 3, 12, 25}, 0, 2, 1, View(image));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 17; ++x) {
      std::uint8_t* p = layout.Data + y * layout.RowBytes + x * 3;
      p[0] = 200;
      p[1] = std::uint8_t(x);
      p[2] = std::uint8_t(y);
    }
  // The area is given unclipped, just as it was requested. WriteBackOutput has to clip it the same
  // way as Prepare did, or the first byte of Data would be taken for another pixel.
  TPendingOutput pending{Rect{2, 3, 12, 25}, 0, 3, layout.Data, layout.ColumnBytes, layout.RowBytes};
  const Rect written = WriteBackOutput(pending, View(image));
  EXPECT_TRUE(SameRect(written, Rect{2, 3, 10, 20}));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const TColor32 p = image.Pixel(x, y);
      // Two comparisons are enough, since the clipped area runs to the image's right and bottom
      // edges.
      const bool inside = y >= 2 && x >= 3;
      // Alpha is not among the planes written, so it must survive inside the area as well as
      // outside.
      EXPECT_EQ(AlphaComponent(p), 0x80 + x);
      EXPECT_EQ(RedComponent(p), inside ? 200 : x);
      EXPECT_EQ(GreenComponent(p), inside ? x - 3 : y);
      EXPECT_EQ(BlueComponent(p), inside ? y - 2 : std::uint8_t(x + y));
    }
}

TEST(WriteBack, PartialPlanesTouchOnlyTheirBytes) {
  TBitmap32 image(2, 1);
  image.Clear(0x11223344);
  std::uint8_t data[2] = {0xA0, 0xB0};
  // First plane 1 and one plane: only green, in single bytes side by side.
  TPendingOutput pending{Rect{0, 0, 1, 2}, 1, 1, data, 1, 2};
  WriteBackOutput(pending, View(image));
  // In 0x11223344 the bytes from the top are alpha, red, green and blue, so only 0x33 is replaced.
  EXPECT_EQ(image.Pixel(0, 0), 0x1122A044u);
  EXPECT_EQ(image.Pixel(1, 0), 0x1122B044u);
}

// Output covering the whole image written into new, unset pixels with the
// former ones apart gives what writing over the former pixels gives, for
// every layout of the output.
TEST(WriteBack, IntoNewPixelsTakesTheOtherBytesFromTheFormer) {
  struct Case {
    std::int16_t lo, hi;
  };
  // Covers full RGB, a surplus fourth plane, one plane alone, two planes, and a range that starts
  // at blue and runs past it. Planes above 2 have no place in a pixel, so their bytes are dropped
  // on writing back.
  for (const Case c : {Case{0, 2}, Case{0, 3}, Case{1, 1}, Case{0, 1}, Case{2, 4}}) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    TBitmap32 former = Gradient(29, 7);
    TExchangeBuffer buffer;
    const TBufferLayout layout = buffer.Prepare(Rect{0, 0, 7, 29}, c.lo, c.hi, 1, View(former));
    // A pattern unlike the gradient, so that written bytes can be told from bytes that were kept.
    for (std::size_t k = 0; k < buffer.Size(); ++k) layout.Data[k] = std::uint8_t(k * 7 + 1);
    // The area is larger than the image on all sides and clips to the whole of it, which matches
    // the buffer prepared above.
    const TPendingOutput pending{Rect{-3, -2, 9, 40}, c.lo,           c.hi - c.lo + 1, layout.Data,
                                 layout.ColumnBytes,  layout.RowBytes};
    TBitmap32 overFormer = former;
    // former is still read further down, so the copy needs pixels of its own before it is written
    // to.
    overFormer.Unshare();
    WriteBackOutput(pending, View(overFormer));
    TBitmap32 fresh(29, 7);
    // Stands for unset memory with a known value: a byte that is neither written nor taken from
    // the former pixels shows up as 0xA5.
    fresh.Clear(0xA5A5A5A5u);
    const TBitmap32& unchanged = former;
    // The third argument supplies the bytes that the output does not cover, alpha among them. The
    // call without it takes them from the pixels it writes over.
    WriteBackOutput(pending, View(fresh), unchanged.Bits());
    EXPECT_TRUE(fresh.SamePixels(overFormer));
    // Guards the comparison above: two images left unchanged would be equal too.
    EXPECT_FALSE(fresh.SamePixels(former));
  }
}

TEST(CombineMemTest, WeightsTable) {
  struct Case {
    std::uint32_t f, b, w, expect;
  };
  // Weights 0 and 255 must give b and f exactly. The general formula would not: at 255 it turns
  // 255 into (255*255 + 128) >> 8 = 254. In between, both products are rounded separately, so two
  // equal colours can lose one, as the last case shows with 0xFE.
  const Case cases[] = {
      {0xFFFFFFFF, 0x00000000, 0, 0x00000000},
      {0xFFFFFFFF, 0x00000000, 255, 0xFFFFFFFF},
      {0x12345678, 0x9ABCDEF0, 0, 0x9ABCDEF0},
      {0x12345678, 0x9ABCDEF0, 255, 0x12345678},
      // 0xFF, 0x00 at W 128: (255*128+128)>>8 = 128 and 0.
      {0xFF00FF00, 0x00FF00FF, 128, 0x807F807F},
      // 200 and 100 at W 64: (200*64+128)>>8 = 50, (100*191+128)>>8 = 75.
      {0xC8C8C8C8, 0x64646464, 64, 0x7D7D7D7D},
      // 255 and 255 at W 1: 1 + (255*254+128)>>8 = 1 + 253.
      {0xFFFFFFFF, 0xFFFFFFFF, 1, 0xFEFEFEFE},
  };
  for (const Case& c : cases) {
    // CombineMem writes its result over the second argument, so it gets a copy of the case's
    // value.
    std::uint32_t b = c.b;
    CombineMem(c.f, b, c.w);
    EXPECT_EQ(b, c.expect) << std::hex << c.f << " " << c.b << " " << c.w;
  }
}

TEST(MaskBlend, ZeroRestoresFullKeepsMiddleMixesAllFourBytes) {
  TBitmap32 unfiltered(3, 1);
  unfiltered.Clear(0xC8C8C8C8);
  TBitmap32 filtered(3, 1);
  filtered.Clear(0x64646464);
  TByteMap mask(3, 1);
  mask.SetValue(0, 0, 0);
  mask.SetValue(1, 0, 255);
  // The weight goes to the unfiltered image: 255 - 191 = 64. Each byte becomes 50 from 200 and 75
  // from 100, together 125 or 0x7D.
  mask.SetValue(2, 0, 191);  // W = 64
  // The filtered image is both a source and the place for the result, while the unfiltered one is
  // only read. All four bytes are mixed, so unlike WriteBackOutput this changes alpha as well.
  BlendThroughMask(Rect{0, 0, 1, 3}, View(filtered), View(unfiltered),
                   TMaskView{mask.Bits(), mask.Width(), mask.Height()});
  EXPECT_EQ(filtered.Pixel(0, 0), 0xC8C8C8C8u);
  EXPECT_EQ(filtered.Pixel(1, 0), 0x64646464u);
  EXPECT_EQ(filtered.Pixel(2, 0), 0x7D7D7D7Du);
}

TEST(MaskBuffer, SampledRowsOfTheClippedRectangle) {
  TByteMap mask(10, 8);
  // Each value holds its own position, row times 16 plus column, so a wrong row or column shows in
  // the number. The largest is 7 * 16 + 9 = 121.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) mask.SetValue(x, y, std::uint8_t(y * 16 + x));
  const TMaskView view{mask.Bits(), mask.Width(), mask.Height()};
  std::vector<std::uint8_t> buffer;
  // Clips to rows 0 to 3 and columns 3 to 9: 4 rows of 7 bytes, 28 in all.
  TMaskBufferLayout layout = BuildMaskBuffer(Rect{-2, 3, 4, 20}, 1, view, buffer);
  EXPECT_EQ(layout.RowBytes, 7);
  ASSERT_EQ(buffer.size(), 28u);
  EXPECT_EQ(layout.Data[0], 3);
  // The last byte of the buffer, row 3 and column 6, is mask pixel (9, 3).
  EXPECT_EQ(layout.Data[7 * 3 + 6], 3 * 16 + 9);
  layout = BuildMaskBuffer(Rect{0, 0, 4, 5}, 2, view, buffer);
  EXPECT_EQ(layout.RowBytes, 5);
  // At step 2, buffer pixel (4, 3) is mask pixel (8, 6).
  EXPECT_EQ(layout.Data[5 * 3 + 4], 6 * 16 + 8);
}

TEST(ByteMapTest, SizeClearAndValues) {
  TByteMap map;
  EXPECT_TRUE(map.Empty());
  // The map is empty at this point and has to remain usable after the refusal: the next line sets
  // a valid size.
  EXPECT_THROW(map.SetSize(-1, 4), std::invalid_argument);
  map.SetSize(5, 3);
  EXPECT_EQ(map.Width(), 5);
  EXPECT_EQ(map.Height(), 3);
  // A newly sized map reads as zero before anything is written to it.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(map.Value(x, y), 0);
  map.Clear(9);
  map.SetValue(4, 2, 200);
  EXPECT_EQ(map.Value(0, 0), 9);
  EXPECT_EQ(map.ScanLine(2)[4], 200);
  // Rows follow each other without padding: row 2 of width 5, column 4 is index 14.
  EXPECT_EQ(map.Bits()[14], 200);
}

namespace {

// The buffer behind `layout` holds, for every pixel of `clipped`, the planes
// lo.. of the image pixel sampled at step, as the plain per-pixel loop has it.
void ExpectSampledPixels(const TBufferLayout& layout, const Rect& clipped, int lo, int planes, int step,
                         const TBitmap32& image) {
  // ASSERT needs a function returning void and leaves only this one; the calling test goes on
  // after a failure.
  ASSERT_EQ(layout.ColumnBytes, planes);
  // clipped counts sampled pixels, so x and y are multiplied by step for the image but not for the
  // buffer. An empty or inverted rectangle runs no iteration, and a layout without data is then
  // not read.
  for (int y = clipped.top; y < clipped.bottom; ++y)
    for (int x = clipped.left; x < clipped.right; ++x) {
      const TColor32 source = image.Pixel(x * step, y * step);
      const std::uint8_t* p = layout.Data + (y - clipped.top) * layout.RowBytes + (x - clipped.left) * planes;
      for (int k = 0; k < planes; ++k) {
        const int plane = lo + k;
        const int expect = plane == 0   ? RedComponent(source)
                           : plane == 1 ? GreenComponent(source)
                           : plane == 2 ? BlueComponent(source)
                                        : 0;
        ASSERT_EQ(p[k], expect) << x << "," << y << " plane " << plane;
      }
    }
}

}  // namespace

// Many requests of every shape against a plain model of the exchange: the
// sanitizers check that no access leaves the image or the buffers.
TEST(ExchangeModel, RandomRequestsMatchTheModel) {
  TBitmap32 image = Gradient(37, 23);
  // A fixed seed gives the same 3000 requests on every run, so the round number in a failure
  // message is enough to repeat it.
  std::uint32_t seed = 12345;
  const auto next = [&seed](int lo, int hi) {
    // Unsigned arithmetic wraps at 32 bits by definition. The lowest bits of such a generator
    // repeat after few steps, so the result is taken from bit 8 upward.
    seed = seed * 1664525u + 1013904223u;
    return lo + int((seed >> 8) % std::uint32_t(hi - lo + 1));
  };
  // Kept across the rounds so that requests also meet a filled buffer and may reuse it. Nothing in
  // the loop writes into it, so reused bytes still have to equal the image's.
  TExchangeBuffer buffer;
  for (int round = 0; round < 3000; ++round) {
    // Braces evaluate the four calls from left to right, which keeps the sequence the same with
    // every compiler. The ranges also yield inverted rectangles and ones partly or wholly outside
    // the 37 x 23 image.
    const Rect r{std::int16_t(next(-10, 30)), std::int16_t(next(-10, 45)), std::int16_t(next(-5, 50)),
                 std::int16_t(next(-5, 60))};
    const std::int32_t step = next(1, 3);
    const auto lo = std::int16_t(next(0, 1));
    // hi may be lo - 1, which asks for no planes at all.
    const auto hi = std::int16_t(next(lo - 1, 3));
    if (next(0, 3) == 0) buffer.Reset();
    const TBufferLayout layout = buffer.Prepare(r, lo, hi, step, View(image));
    const Rect clipped = ClipForStep(r, image.Width(), image.Height(), step);
    const int planes = std::max(0, hi - lo + 1);
    SCOPED_TRACE(round);
    ExpectSampledPixels(layout, clipped, lo, planes, step, image);
    // A sampled buffer does not hold a byte for every image pixel, so only full-size requests are
    // written back.
    if (step != 1) continue;
    // Write the buffer back over a blank image: the clipped area takes the
    // buffer's planes, everything else and every alpha byte stays.
    TBitmap32 target(image.Width(), image.Height());
    // The colour bytes are zero so that the model below can simply OR the expected planes in, and
    // 0x5A makes a changed alpha visible.
    target.Clear(0x5A000000);
    const TPendingOutput pending{r, lo, planes, layout.Data, layout.ColumnBytes, layout.RowBytes};
    WriteBackOutput(pending, View(target));
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x) {
        TColor32 expect = 0x5A000000;
        const bool inside =
            !IsEmptyRect(clipped) && y >= clipped.top && y < clipped.bottom && x >= clipped.left && x < clipped.right;
        for (int k = 0; inside && k < planes; ++k) {
          const int plane = lo + k;
          // Plane 3 is served as zeros but never stored.
          if (plane > 2) continue;
          // Red sits at bit 16, green at 8 and blue at 0.
          const int shift = 16 - 8 * plane;
          expect |= ((image.Pixel(x, y) >> shift) & 0xFF) << shift;
        }
        ASSERT_EQ(target.Pixel(x, y), expect) << round << " " << x << "," << y;
      }
  }
}

// The input and the output of one request prepared together: each buffer
// holds what the plain loops give, whether the two are filled in one pass
// (same pixels, both fresh) or apart; a reused output keeps what the plug-in
// wrote into it.
TEST(ExchangeModel, InputAndOutputOfOneRequestMatchTheModel) {
  TBitmap32 image = Gradient(37, 23);
  struct Case {
    Rect in;
    std::int16_t inLo, inHi;
    std::int32_t inStep;
    Rect out;
    std::int16_t outLo, outHi;
  };
  const Case cases[] = {
      {{0, 0, 23, 37}, 0, 2, 1, {0, 0, 23, 37}, 0, 2},      // one pass for both
      {{-3, 5, 30, 36}, 0, 2, 1, {-3, 5, 30, 36}, 0, 2},    // clipped alike
      {{1, 3, 22, 8}, 0, 2, 1, {1, 3, 22, 8}, 0, 2},        // narrower than a vector step
      {{0, 0, 23, 37}, 0, 3, 1, {0, 0, 23, 37}, 0, 3},      // four planes
      {{2, 1, 9, 30}, 1, 2, 1, {2, 1, 9, 30}, 1, 2},        // planes from 1
      {{0, 0, 23, 37}, 0, 2, 2, {0, 0, 23, 37}, 0, 2},      // input sampled every second pixel
      {{0, 0, 10, 10}, 0, 2, 1, {5, 5, 20, 30}, 0, 2},      // other rectangles
      {{0, 0, 23, 37}, 0, 2, 1, {0, 0, 23, 37}, 0, 1},      // other planes
      {{40, 40, 50, 50}, 0, 2, 1, {40, 40, 50, 50}, 0, 2},  // outside the image
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    TExchangeBuffer input, output;
    TBufferLayout in{}, out{};
    TExchangeBuffer::PrepareInputAndOutput(input, c.in, c.inLo, c.inHi, c.inStep, in, output, c.out, c.outLo, c.outHi,
                                           out, View(image));
    const Rect inClipped = ClipForStep(c.in, image.Width(), image.Height(), c.inStep);
    // The output has no step of its own and is at full size even where the input is sampled.
    const Rect outClipped = ClipForStep(c.out, image.Width(), image.Height(), 1);
    ExpectSampledPixels(in, inClipped, c.inLo, c.inHi - c.inLo + 1, c.inStep, image);
    ExpectSampledPixels(out, outClipped, c.outLo, c.outHi - c.outLo + 1, 1, image);
    EXPECT_EQ(in.Data, input.Start());
    EXPECT_EQ(out.Data, output.Start());
    // Outside the image the output has no bytes, so there is none to mark.
    if (IsEmptyRect(outClipped)) continue;

    // A second request inside the first reuses both; the output keeps the
    // plug-in's bytes.
    out.Data[0] = std::uint8_t(~out.Data[0]);
    // The inverted byte differs from what the image would give, so a refill cannot pass for a
    // reuse.
    const std::uint8_t written = out.Data[0];
    // The same output area in its clipped form. It must count as lying inside the first request
    // even where that one was given with coordinates beyond the image.
    const Rect inner{std::int16_t(outClipped.top), std::int16_t(outClipped.left), std::int16_t(outClipped.bottom),
                     std::int16_t(outClipped.right)};
    TBufferLayout in2{}, out2{};
    TExchangeBuffer::PrepareInputAndOutput(input, c.in, c.inLo, c.inHi, c.inStep, in2, output, inner, c.outLo, c.outHi,
                                           out2, View(image));
    EXPECT_EQ(in2.Data, in.Data);
    EXPECT_EQ(out2.Data, out.Data);
    // A refill of the output would lose what the plug-in has already written.
    EXPECT_EQ(out2.Data[0], written);
  }
}

// An image large enough that filling and writing back are spread over
// several threads gives the bytes of the plain per-pixel loops.
TEST(ExchangeModel, WholeLargeImageMatchesTheModel) {
  TBitmap32 image = Gradient(2400, 1800);
  const Rect whole{0, 0, 1800, 2400};
  // The input is built with room for the image, the output without, so this also covers filling a
  // pair whose blocks differ in size.
  TExchangeBuffer input(true), output;
  TBufferLayout in{}, out{};
  TExchangeBuffer::PrepareInputAndOutput(input, whole, 0, 2, 1, in, output, whole, 0, 2, out, View(image));
  // Reads go through a const reference, here and for the result below, so that they cannot modify
  // the image.
  const TBitmap32& pixels = image;
  std::vector<std::uint8_t> packed;
  for (std::size_t i = 0; i < pixels.PixelCount(); ++i) {
    const TColor32 p = pixels.Bits()[i];
    packed.insert(packed.end(), {RedComponent(p), GreenComponent(p), BlueComponent(p)});
  }
  // Rows of exactly 7200 bytes leave no gaps; without that the comparison as one continuous run
  // would not be valid.
  ASSERT_EQ(in.RowBytes, 2400 * 3);
  EXPECT_TRUE(std::equal(packed.begin(), packed.end(), in.Data));
  EXPECT_TRUE(std::equal(packed.begin(), packed.end(), out.Data));

  // The plug-in's output written into new pixels, alpha from the former ones.
  for (std::size_t i = 0; i < packed.size(); ++i) out.Data[i] = std::uint8_t(out.Data[i] * 7 + i);
  TBitmap32 result(image.Width(), image.Height());
  const TPendingOutput pending{whole, 0, 3, out.Data, out.ColumnBytes, out.RowBytes};
  // The result's pixels have not been set, so every alpha byte has to come from the former pixels
  // passed last.
  WriteBackOutput(pending, View(result), pixels.Bits());
  const TBitmap32& written = result;
  for (std::size_t i = 0; i < pixels.PixelCount(); ++i) {
    // Three bytes per pixel and no row padding, so pixel i starts at 3 * i.
    const std::uint8_t* rgb = out.Data + 3 * i;
    const TColor32 expect = Color32(rgb[0], rgb[1], rgb[2], AlphaComponent(pixels.Bits()[i]));
    ASSERT_EQ(written.Bits()[i], expect) << i;
  }
}
