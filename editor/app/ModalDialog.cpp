#include "ModalDialog.h"

#include <algorithm>
#include <stdexcept>

#include "Application.h"

namespace app {
namespace {
INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lp);
  auto* handler = reinterpret_cast<DialogHandler*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!handler) return FALSE;
  // WM_INITDIALOG's default result, TRUE, lets the system focus the first
  // control in the tab order.
  return GuardedResult([&] { return (*handler)(dialog, msg, wp, lp); }, INT_PTR(msg == WM_INITDIALOG));
}
}  // namespace

void ShowModalDialog(HWND owner, const wchar_t* name, DialogHandler handler) {
  if (DialogBoxParamW(Instance(), name, owner, DialogProc, reinterpret_cast<LPARAM>(&handler)) == -1)
    throw std::runtime_error("Cannot show a dialog of the editor.");
}

void PlaceControls(HWND dialog, std::initializer_list<ControlPlace> places) {
  for (const ControlPlace& place : places) {
    const RECT& r = place.bounds;
    MoveWindow(GetDlgItem(dialog, place.id), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  }
}

void PlaceDialog(HWND dialog, HWND owner, SIZE size, bool clientSize) {
  if (clientSize) {
    RECT r{0, 0, size.cx, size.cy};
    AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    size = {r.right - r.left, r.bottom - r.top};
  }
  RECT around;
  if (!owner || !GetWindowRect(owner, &around)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromRect(&around, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const int x = std::clamp<LONG>((around.left + around.right - size.cx) / 2, work.left,
                                 std::max<LONG>(work.left, work.right - size.cx));
  const int y = std::clamp<LONG>((around.top + around.bottom - size.cy) / 2, work.top,
                                 std::max<LONG>(work.top, work.bottom - size.cy));
  SetWindowPos(dialog, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace app
