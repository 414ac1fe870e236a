// Suspends a window's drawing for a scope, then repaints it with its children.
#pragma once

#include <windows.h>

class FrozenDrawing {
 public:
  explicit FrozenDrawing(HWND window) : FWindow(window) { SendMessageW(FWindow, WM_SETREDRAW, FALSE, 0); }
  ~FrozenDrawing() {
    SendMessageW(FWindow, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(FWindow, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  FrozenDrawing(const FrozenDrawing&) = delete;
  FrozenDrawing& operator=(const FrozenDrawing&) = delete;

 private:
  HWND FWindow;
};
