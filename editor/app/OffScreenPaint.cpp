#include "OffScreenPaint.h"

#include <algorithm>

#include "OwnedHandles.h"

namespace app {

void PaintOffScreen(HWND window, const std::function<void(HDC, const RECT& client)>& draw) {
  PaintScope paint(window);
  RECT client;
  GetClientRect(window, &client);
  MemoryPicture frame;
  // At least one pixel: an empty size would give a monochrome bitmap.
  const bool buffered =
      frame.Take(CreateCompatibleBitmap(paint.dc(), std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)),
                 paint.dc());
  // Short of memory for the frame, the window is drawn straight (with flicker).
  if (!buffered) return draw(paint.dc(), client);
  draw(frame.dc(), client);
  BitBlt(paint.dc(), 0, 0, client.right, client.bottom, frame.dc(), 0, 0, SRCCOPY);
}

}  // namespace app
