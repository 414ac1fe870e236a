// Flicker-free painting of a window.
#pragma once

#include <windows.h>

#include <functional>

namespace app {

// Answers WM_PAINT: `draw` paints the whole client area into an off-screen
// bitmap, which is then copied to the window in one piece.
void PaintOffScreen(HWND window, const std::function<void(HDC, const RECT& client)>& draw);

}  // namespace app
