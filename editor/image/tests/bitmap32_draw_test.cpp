// Draws through real GDI into a memory bitmap and reads the pixels back.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "Bitmap32Draw.h"

namespace {
// A device context drawing into a 32-bit DIB section, whose pixels can be read straight from
// memory. Rows of 32-bit pixels need no padding, so y * w + x finds a pixel.
struct MemoryCanvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = nullptr;
  void* bits = nullptr;
  int w, h;
  MemoryCanvas(int width, int height) : w(width), h(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height stores the top row first; a positive one would turn every row lookup
    // upside down.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bmp = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bmp);
  }
  ~MemoryCanvas() {
    // The bitmap is still selected into the context, and GDI does not delete a selected bitmap, so
    // the context goes first.
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  TColor32 At(int x, int y) const {
    // GDI may batch drawing calls; they must be finished before the memory is read directly. The
    // top byte is masked off, so only colour is compared.
    GdiFlush();
    return static_cast<const TColor32*>(bits)[y * w + x] & 0xFFFFFFu;
  }
};
}  // namespace

TEST(Bitmap32Draw, OneToOneKeepsColoursAndRowOrder) {
  TBitmap32 src(2, 2);
  src.SetPixel(0, 0, Color32(255, 0, 0));
  src.SetPixel(1, 0, Color32(0, 255, 0));
  src.SetPixel(0, 1, Color32(0, 0, 255));
  src.SetPixel(1, 1, Color32(10, 20, 30));
  MemoryCanvas canvas(4, 4);
  DrawBitmap32(canvas.dc, 1, 1, src);
  EXPECT_EQ(canvas.At(1, 1), 0xFF0000u);
  EXPECT_EQ(canvas.At(2, 1), 0x00FF00u);
  EXPECT_EQ(canvas.At(1, 2), 0x0000FFu);
  EXPECT_EQ(canvas.At(2, 2), 0x0A141Eu);
  EXPECT_EQ(canvas.At(0, 0), 0u);
}

TEST(Bitmap32Draw, ScaledPartWithBackground) {
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, Color32(255, 255, 255));
  src.SetPixel(1, 0, Color32(200, 0, 0));
  MemoryCanvas canvas(6, 3);
  RECT target{0, 0, 6, 3};
  // At scale 2 the image covers 4 x 2 display pixels. Starting at display column 1, the target
  // shows source column 0 once, column 1 twice, then background; row 2 lies below the image.
  DrawBitmap32Scaled(canvas.dc, target, src, 2.0, 1, 0, Color32(0, 0, 40));
  const TColor32 expectedRow0[6] = {0xFFFFFF, 0xC80000, 0xC80000, 0x28, 0x28, 0x28};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.At(x, 0), expectedRow0[x]) << x;
  for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.At(x, 2), 0x28u) << x;
}

TEST(Bitmap32Draw, APartComesFromItsOwnPlaceInTheBitmap) {
  TBitmap32 src(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) src.SetPixel(x, y, Color32(std::uint8_t(x * 40), std::uint8_t(y * 60), 7));
  MemoryCanvas canvas(8, 8);
  DrawBitmap32Part(canvas.dc, RECT{3, 2, 5, 5}, src, 2, 1);  // source columns 2-3, rows 1-3
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(canvas.At(3 + x, 2 + y), src.Pixel(2 + x, 1 + y) & 0xFFFFFFu) << x << "," << y;
  EXPECT_EQ(canvas.At(2, 2), 0u);
  EXPECT_EQ(canvas.At(5, 2), 0u);
  EXPECT_EQ(canvas.At(3, 5), 0u);
  // A target reaching past the bitmap takes what there is.
  DrawBitmap32Part(canvas.dc, RECT{0, 6, 8, 8}, src, 4, 3);
  // Source (4, 3) is the last pixel of the 5 x 4 bitmap, so just one of the four target pixels is
  // drawn.
  EXPECT_EQ(canvas.At(0, 6), src.Pixel(4, 3) & 0xFFFFFFu);
  EXPECT_EQ(canvas.At(1, 6), 0u);
  EXPECT_EQ(canvas.At(0, 7), 0u);
}
