#include "OffScreenPaint.h"

#include <algorithm>

namespace app {

void PaintOffScreen(HWND window, const std::function<void(HDC, const RECT& client)>& draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  HDC mem = CreateCompatibleDC(dc);
  // At least one pixel: an empty size would give a monochrome bitmap.
  HBITMAP buffer = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  HGDIOBJ old = SelectObject(mem, buffer);
  draw(mem, client);
  BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteObject(buffer);
  DeleteDC(mem);
  EndPaint(window, &ps);
}

}  // namespace app
