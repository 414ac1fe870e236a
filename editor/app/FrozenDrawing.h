// Suspends a window's drawing for a scope, then repaints it with its children
// and, in its parent, whatever it covered before: a frozen window that
// shrinks uncovers its parent without the system repainting it.
#pragma once

#include <windows.h>

class FrozenDrawing {
 public:
  explicit FrozenDrawing(HWND window) : FWindow(window), FBefore(RectInParent(window)) {
    SendMessageW(FWindow, WM_SETREDRAW, FALSE, 0);
  }
  ~FrozenDrawing() {
    SendMessageW(FWindow, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(FWindow, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    if (HWND parent = GetParent(FWindow))
      RedrawWindow(parent, &FBefore, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  FrozenDrawing(const FrozenDrawing&) = delete;
  FrozenDrawing& operator=(const FrozenDrawing&) = delete;

 private:
  static RECT RectInParent(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  HWND FWindow;
  RECT FBefore;
};
