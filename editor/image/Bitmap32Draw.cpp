#include "Bitmap32Draw.h"

#include "NearestResampler.h"

void DrawBitmap32(HDC dc, int x, int y, const TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = bitmap.Width();
  info.bmiHeader.biHeight = -bitmap.Height();  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, x, y, DWORD(bitmap.Width()), DWORD(bitmap.Height()), 0, 0, 0, UINT(bitmap.Height()),
                    bitmap.Bits(), &info, DIB_RGB_COLORS);
}

void DrawBitmap32Scaled(HDC dc, const RECT& target, const TBitmap32& source, double scale, int originX, int originY,
                        TColor32 background, const std::function<void(TBitmap32& sampled)>& finish) {
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  if (width <= 0 || height <= 0) return;
  TBitmap32 viewport(width, height);
  ResampleNearest(source, scale, originX, originY, background, viewport);
  if (finish) finish(viewport);
  DrawBitmap32(dc, target.left, target.top, viewport);
}
