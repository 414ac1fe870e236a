#include "ModalDialog.h"

#include <stdexcept>
#include <vector>

#include "Application.h"
#include "DialogPlacement.h"
#include "Fonts.h"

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

TLayoutScale DialogScale(HWND dialog, std::initializer_list<int> textIds,
                         std::initializer_list<std::wstring> alsoShown) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  if (!font) return {};
  std::vector<std::wstring> texts(alsoShown);
  for (int id : textIds) {
    wchar_t text[256] = L"";
    GetDlgItemTextW(dialog, id, text, 256);
    texts.emplace_back(text);
  }
  return LayoutScaleFor(DpiOf(dialog), font, L"Tahoma", 8, texts);
}

void PlaceControls(HWND dialog, const TLayoutScale& scale, std::initializer_list<ControlPlace> places) {
  for (const ControlPlace& place : places) {
    const RECT& r = place.bounds;
    const int left = scale(r.left), top = scale(r.top);
    MoveWindow(GetDlgItem(dialog, place.id), left, top, scale(r.right) - left, scale(r.bottom) - top, FALSE);
  }
}

void FollowDpiChange(HWND dialog, LPARAM suggested, const std::function<void()>& layout) {
  layout();
  const RECT& r = *reinterpret_cast<const RECT*>(suggested);
  SetWindowPos(dialog, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(dialog, nullptr, TRUE);
}

void PlaceDialog(HWND dialog, HWND owner, const TLayoutScale& scale, SIZE size, bool clientSize) {
  size = {scale(size.cx), scale(size.cy)};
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
