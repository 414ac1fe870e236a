/*
 * Registers a window class once per module; later calls with the same name return early.
 */
#include "WindowClass.h"

#include "Application.h"

namespace app {

void RegisterWindowClass(const TWindowClass& windowClass) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  if (GetClassInfoExW(Instance(), windowClass.name, &wc)) return;
  // Filled afresh from zeros, so nothing from the lookup above carries over.
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof(wc);
  wc.style = windowClass.style;
  wc.lpfnWndProc = windowClass.procedure;
  wc.hInstance = Instance();
  wc.hIcon = windowClass.icon;
  wc.hCursor = windowClass.cursor;
  wc.hbrBackground = windowClass.background;
  wc.lpszClassName = windowClass.name;
  RegisterClassExW(&wc);
}

}  // namespace app
