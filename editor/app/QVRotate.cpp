#include "QVRotate.h"

#include <cmath>

#include "ModalDialog.h"
#include "QVDialogIds.h"

void TQVRotate::ShowModal() {
  // Both are cleared first, so an answer from an earlier showing cannot be read again.
  FResult = 0;
  FAngle = 0;
  app::ShowModalDialog(FOwner, L"QVROTATE",
                       [this](HWND d, UINT m, WPARAM w, LPARAM l) { return HandleMessage(d, m, w, l); });
}

INT_PTR TQVRotate::HandleMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      FHandle = dialog;
      PlaceControls();
      CheckRadioButton(dialog, IDC_ROTATELEFT90BUTTON, IDC_ROTATE180BUTTON, IDC_ROTATERIGHT90BUTTON);
      // On the chosen direction, where the arrow keys change it; Enter
      // still presses OK, the default button.
      app::FocusOnOpen(dialog, GetDlgItem(dialog, IDC_ROTATERIGHT90BUTTON));
      return FALSE;
    case WM_DPICHANGED:
      app::FollowDpiChange(dialog, lp, [this] { PlaceControls(); });
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) OKButtonClick();
      if (LOWORD(wp) == IDCANCEL) CancelButtonClick();
      return TRUE;
  }
  return FALSE;
}

void TQVRotate::PlaceControls() {
  const TLayoutScale scale =
      app::DialogScale(FHandle, {IDOK, IDCANCEL, IDC_ROTATELEFT90BUTTON, IDC_ROTATERIGHT90BUTTON, IDC_ROTATE180BUTTON});
  app::PlaceDialog(FHandle, FOwner, scale, kWindowSize, false);
  // The design's client area, from which the places are measured; at a
  // larger scale the caption bar may grow less than the rest.
  RECT client;
  GetClientRect(FHandle, &client);
  const auto design = [&](int pixels) {
    return scale.Factor() == 1.0 ? pixels : int(std::floor(pixels / scale.Factor()));
  };
  const int right = design(client.right), bottom = design(client.bottom);
  const int middle = right / 2, buttons = bottom - 31;
  app::PlaceControls(FHandle, scale,
                     {{IDC_RADIOGROUP, {8, 2, right - 8, buttons - 6}},
                      {IDC_ROTATELEFT90BUTTON, {20, 14, right - 16, 32}},
                      {IDC_ROTATERIGHT90BUTTON, {20, 34, right - 16, 52}},
                      {IDC_ROTATE180BUTTON, {20, 54, right - 16, 72}},
                      {IDOK, {middle - 78, buttons, middle - 6, buttons + 25}},
                      {IDCANCEL, {middle + 6, buttons, middle + 78, buttons + 25}}});
}

void TQVRotate::OKButtonClick() {
  FAngle = 0;
  // A quarter turn left is written as 270, so the angle is never negative.
  if (IsDlgButtonChecked(FHandle, IDC_ROTATELEFT90BUTTON) == BST_CHECKED) FAngle = 270;
  if (IsDlgButtonChecked(FHandle, IDC_ROTATERIGHT90BUTTON) == BST_CHECKED) FAngle = 90;
  if (IsDlgButtonChecked(FHandle, IDC_ROTATE180BUTTON) == BST_CHECKED) FAngle = 180;
  FResult = 1;
  EndDialog(FHandle, IDOK);
}

void TQVRotate::CancelButtonClick() {
  FAngle = 0;
  FResult = 0;
  EndDialog(FHandle, IDCANCEL);
}
