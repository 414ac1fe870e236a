#include "QVRotate.h"

#include "ModalDialog.h"
#include "QVDialogIds.h"

void TQVRotate::ShowModal() {
  FResult = 0;
  FAngle = 0;
  app::ShowModalDialog(FOwner, L"QVROTATE",
                       [this](HWND d, UINT m, WPARAM w, LPARAM l) { return HandleMessage(d, m, w, l); });
}

INT_PTR TQVRotate::HandleMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      FHandle = dialog;
      app::PlaceDialog(dialog, FOwner, kWindowSize, false);
      PlaceControls();
      CheckRadioButton(dialog, IDC_ROTATELEFT90BUTTON, IDC_ROTATE180BUTTON, IDC_ROTATERIGHT90BUTTON);
      // On the chosen direction, where the arrow keys change it; Enter
      // still presses OK, the default button.
      app::FocusOnOpen(dialog, GetDlgItem(dialog, IDC_ROTATERIGHT90BUTTON));
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) OKButtonClick();
      if (LOWORD(wp) == IDCANCEL) CancelButtonClick();
      return TRUE;
  }
  return FALSE;
}

void TQVRotate::PlaceControls() {
  RECT client;
  GetClientRect(FHandle, &client);
  const int middle = client.right / 2, buttons = client.bottom - 31;
  app::PlaceControls(FHandle, {{IDC_RADIOGROUP, {8, 2, client.right - 8, buttons - 6}},
                               {IDC_ROTATELEFT90BUTTON, {20, 14, client.right - 16, 32}},
                               {IDC_ROTATERIGHT90BUTTON, {20, 34, client.right - 16, 52}},
                               {IDC_ROTATE180BUTTON, {20, 54, client.right - 16, 72}},
                               {IDOK, {middle - 78, buttons, middle - 6, buttons + 25}},
                               {IDCANCEL, {middle + 6, buttons, middle + 78, buttons + 25}}});
}

void TQVRotate::OKButtonClick() {
  FAngle = 0;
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
