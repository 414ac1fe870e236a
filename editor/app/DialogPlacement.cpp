/*
 * Moves windows without resizing, activating or restacking them, over an owner within its
 * monitor's work area or on the primary screen.
 */
#include "DialogPlacement.h"

#include <algorithm>

#include "Application.h"

namespace app {
void CentreOverOwner(HWND dialog, HWND owner) {
  // A hidden or minimised owner has no useful place to centre on, so the main window stands in for
  // it.
  if (!owner || !IsWindowVisible(owner) || IsIconic(owner)) owner = MainWindow();
  RECT box, over;
  GetWindowRect(dialog, &box);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor);
  if (!owner || !GetWindowRect(owner, &over)) over = monitor.rcWork;
  const int w = box.right - box.left, h = box.bottom - box.top;
  const RECT& work = monitor.rcWork;
  // The inner max keeps the upper bound from falling below the lower, which std::clamp requires:
  // 1200 wide in a work area 0 to 1000 gives bounds 0 and 0.
  const int x = std::clamp<int>((over.left + over.right - w) / 2, work.left, std::max<int>(work.left, work.right - w));
  const int y = std::clamp<int>((over.top + over.bottom - h) / 2, work.top, std::max<int>(work.top, work.bottom - h));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CentreOnScreen(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace app
