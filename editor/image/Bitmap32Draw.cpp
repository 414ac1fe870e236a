/*
 * Puts bitmaps on a device context through SetDIBitsToDevice, describing the pixels as 32-bit
 * top-down DIBs. The pixels are read through const access, so a shared block is not copied first.
 * Scaled drawing resamples into a temporary bitmap of the target's size, then takes the same 1:1
 * path.
 */
#include "Bitmap32Draw.h"

#include <algorithm>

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

void DrawBitmap32Part(HDC dc, const RECT& target, const TBitmap32& bitmap, int sourceX, int sourceY) {
  // Clipped to what the bitmap has: a target 500 wide, with 300 columns and sourceX 100, gets 200;
  // the rest stays undrawn.
  const int width = std::min<int>(target.right - target.left, bitmap.Width() - sourceX);
  const int height = std::min<int>(target.bottom - target.top, bitmap.Height() - sourceY);
  if (width <= 0 || height <= 0 || sourceX < 0 || sourceY < 0) return;
  // The rows of the part alone, described as a whole DIB: the source's
  // vertical offset then means the same for every kind of DIB.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  // The full width, since it sets the distance from row to row; sourceX then picks the columns.
  info.bmiHeader.biWidth = bitmap.Width();
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, target.left, target.top, DWORD(width), DWORD(height), sourceX, 0, 0, UINT(height),
                    bitmap.ScanLine(sourceY), &info, DIB_RGB_COLORS);
}

void DrawBitmap32Scaled(HDC dc, const RECT& target, const TBitmap32& source, double scale, int originX, int originY,
                        TColor32 background) {
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  // Returning here also keeps a negative size from reaching the bitmap's constructor, which would
  // throw.
  if (width <= 0 || height <= 0) return;
  TBitmap32 viewport(width, height);
  ResampleNearest(source, scale, originX, originY, background, viewport);
  DrawBitmap32(dc, target.left, target.top, viewport);
}
