#include "ModalDialog.h"

#include <stdexcept>

#include "Application.h"
#include "DialogPlacement.h"

namespace app {
namespace {
INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lp);
  auto* handler = reinterpret_cast<DialogHandler*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!handler) return FALSE;
  try {
    return (*handler)(dialog, msg, wp, lp);
  } catch (...) {
    // Owned by the main window, which the dialog already disables, the box
    // would leave the dialog open to input behind it, and on closing hand the
    // activation to a disabled window instead of back to the dialog.
    ReportCurrentException(dialog);
    // WM_INITDIALOG's default result, TRUE, lets the system focus the first
    // control in the tab order.
    return INT_PTR(msg == WM_INITDIALOG);
  }
}
}  // namespace

void ShowModalDialog(HWND owner, const wchar_t* name, DialogHandler handler) {
  if (DialogBoxParamW(Instance(), name, owner, DialogProc, reinterpret_cast<LPARAM>(&handler)) == -1)
    throw std::runtime_error("Cannot show a dialog of the editor.");
}

void FocusOnOpen(HWND dialog, HWND control) {
  SetFocus(control);
  // Again through the dialog manager once the dialog is shown: its first
  // activation may otherwise hand the focus to the first control in the tab
  // order.
  PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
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
  SetWindowPos(dialog, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CentreOverOwner(dialog, owner);
}
}  // namespace app
