#include "QVResize.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "Application.h"
#include "ModalDialog.h"
#include "QVDialogIds.h"

namespace {
// The buffer has one place more than the text for the terminator, and the copied count then cuts
// it off: "640" needs 4 characters and ends up with 3.
std::wstring EditText(HWND edit) {
  std::wstring text(std::size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(edit, text.data(), int(text.size()))));
  return text;
}

// Writes an edit only when its text changes, so that typing into it keeps
// the caret where it is; a changed text puts the caret at its end.
void SetEditText(HWND edit, const std::wstring& text) {
  if (EditText(edit) == text) return;
  SetWindowTextW(edit, text.c_str());
  SendMessageW(edit, EM_SETSEL, text.size(), text.size());
}

// Throws when the text is no whole number. The key filter alone cannot rule that out, because text
// pasted from the edit's menu does not arrive as WM_CHAR.
int EditNumber(HWND edit) {
  const std::wstring text = EditText(edit);
  if (const auto value = WholeNumber(text)) return *value;
  throw std::invalid_argument(app::Narrow(L"'" + text + L"' is not a valid integer value."));
}

// Sets a guard for a scope, so that an error in between cannot leave it set.
class Guard {
 public:
  explicit Guard(bool& flag) : FFlag(flag) { FFlag = true; }
  // Clears the flag rather than putting its former value back. When UpdateEdits runs inside a
  // change handler, the handler's flag is already down on return, so nothing that needs it may
  // follow.
  ~Guard() { FFlag = false; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  bool& FFlag;
};
}  // namespace

void TQVResize::ShowModalWithXY(int width, int height) {
  // Both flags start set, so EN_CHANGE notifications raised while the dialog is being built are
  // ignored until FormActivate clears them.
  FEditingWidth = FEditingHeight = true;
  FResult = 0;
  FSides.Start(width, height);
  FSides.Mode = Proportions::Keep;
  app::ShowModalDialog(FOwner, L"QVRESIZE",
                       [this](HWND d, UINT m, WPARAM w, LPARAM l) { return HandleMessage(d, m, w, l); });
}

INT_PTR TQVResize::HandleMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      FHandle = dialog;
      FormCreate();
      // The user types the width first; OK stays first in the tab order.
      app::FocusOnOpen(dialog, GetDlgItem(dialog, IDC_RESIZEWIDTHEDIT));
      return FALSE;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) FormActivate();
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_RESIZEWIDTHEDIT:
          if (HIWORD(wp) == EN_CHANGE) ResizeWidthEditChange();
          return TRUE;
        case IDC_RESIZEHEIGHTEDIT:
          if (HIWORD(wp) == EN_CHANGE) ResizeHeightEditChange();
          return TRUE;
        case IDC_KEEPPROPORTIONSBUTTON:
        case IDC_SQUAREIMAGEBUTTON:
        case IDC_FREERESIZEBUTTON:
          if (HIWORD(wp) == BN_CLICKED) ProportionsChanged();
          return TRUE;
        case IDOK:
          OKButtonClick();
          return TRUE;
        case IDCANCEL:
          CancelButtonClick();
          return TRUE;
      }
      break;
    case WM_DPICHANGED:
      app::FollowDpiChange(dialog, lp, [this] { Layout(); });
      return TRUE;
    case WM_DESTROY:
      RemoveWindowSubclass(GetDlgItem(dialog, IDC_RESIZEWIDTHEDIT), SizeEditKeyPress, 0);
      RemoveWindowSubclass(GetDlgItem(dialog, IDC_RESIZEHEIGHTEDIT), SizeEditKeyPress, 0);
      return FALSE;
  }
  return FALSE;
}

void TQVResize::Layout() {
  // The edits hold up to five digits.
  const TLayoutScale scale = app::DialogScale(
      FHandle,
      {IDC_LABEL1, IDC_LABEL2, IDOK, IDCANCEL, IDC_KEEPPROPORTIONSBUTTON, IDC_SQUAREIMAGEBUTTON, IDC_FREERESIZEBUTTON},
      {L"32000"});
  app::PlaceDialog(FHandle, FOwner, scale, kClientSize, true);
  app::PlaceControls(FHandle, scale,
                     {{IDC_LABEL1, {12, 14, 56, 27}},
                      {IDC_RESIZEWIDTHEDIT, {60, 11, 130, 32}},
                      {IDC_LABEL2, {12, 44, 56, 57}},
                      {IDC_RESIZEHEIGHTEDIT, {60, 41, 130, 62}},
                      {IDOK, {144, 10, 216, 35}},
                      {IDCANCEL, {144, 41, 216, 66}},
                      {IDC_RADIOGROUP, {8, 70, 218, 138}},
                      {IDC_KEEPPROPORTIONSBUTTON, {18, 82, 208, 99}},
                      {IDC_SQUAREIMAGEBUTTON, {18, 99, 208, 116}},
                      {IDC_FREERESIZEBUTTON, {18, 116, 208, 133}}});
  // The up-down buttons take their place beside their moved edits again.
  SendDlgItemMessageW(FHandle, IDC_WIDTHUPDOWN, UDM_SETBUDDY, WPARAM(GetDlgItem(FHandle, IDC_RESIZEWIDTHEDIT)), 0);
  SendDlgItemMessageW(FHandle, IDC_HEIGHTUPDOWN, UDM_SETBUDDY, WPARAM(GetDlgItem(FHandle, IDC_RESIZEHEIGHTEDIT)), 0);
}

void TQVResize::FormCreate() {
  Layout();
  for (int id : {IDC_WIDTHUPDOWN, IDC_HEIGHTUPDOWN})
    SendDlgItemMessageW(FHandle, id, UDM_SETRANGE32, ResizeSides::kMinSide, ResizeSides::kMaxSide);
  // What a screen reader calls the arrows; they show no text of their own.
  SetDlgItemTextW(FHandle, IDC_WIDTHUPDOWN, L"Width");
  SetDlgItemTextW(FHandle, IDC_HEIGHTUPDOWN, L"Height");
  for (int id : {IDC_RESIZEWIDTHEDIT, IDC_RESIZEHEIGHTEDIT})
    SetWindowSubclass(GetDlgItem(FHandle, id), SizeEditKeyPress, 0, 0);
  CheckRadioButton(FHandle, IDC_KEEPPROPORTIONSBUTTON, IDC_FREERESIZEBUTTON, IDC_KEEPPROPORTIONSBUTTON);
}

// Runs at each activation, not just the first, so an edit left empty gets its number back when the
// user returns to the dialog.
void TQVResize::FormActivate() {
  UpdateEdits();
  FEditingWidth = FEditingHeight = false;
}

// Both flags are needed whichever side changed: writing an edit raises its EN_CHANGE, which would
// otherwise send the number back into FSides as if typed.
void TQVResize::UpdateEdits() {
  const Guard width(FEditingWidth), height(FEditingHeight);
  SetEditText(GetDlgItem(FHandle, IDC_RESIZEWIDTHEDIT), std::to_wstring(FSides.Width()));
  SetEditText(GetDlgItem(FHandle, IDC_RESIZEHEIGHTEDIT), std::to_wstring(FSides.Height()));
}

void TQVResize::SetWidth(int value) {
  if (FSides.SetWidth(value)) UpdateEdits();
}

void TQVResize::SetHeight(int value) {
  if (FSides.SetHeight(value)) UpdateEdits();
}

void TQVResize::ResizeWidthEditChange() {
  HWND edit = GetDlgItem(FHandle, IDC_RESIZEWIDTHEDIT);
  // An emptied edit leaves the last width standing, so the user can clear the field and type a new
  // number without an error.
  if (FEditingWidth || GetWindowTextLengthW(edit) == 0) return;
  const Guard guard(FEditingWidth);
  SetWidth(EditNumber(edit));
}

void TQVResize::ResizeHeightEditChange() {
  HWND edit = GetDlgItem(FHandle, IDC_RESIZEHEIGHTEDIT);
  if (FEditingHeight || GetWindowTextLengthW(edit) == 0) return;
  const Guard guard(FEditingHeight);
  SetHeight(EditNumber(edit));
}

void TQVResize::ProportionsChanged() {
  // Keep is the answer when neither of the other two buttons is checked.
  const Proportions mode = IsDlgButtonChecked(FHandle, IDC_SQUAREIMAGEBUTTON) == BST_CHECKED  ? Proportions::Square
                           : IsDlgButtonChecked(FHandle, IDC_FREERESIZEBUTTON) == BST_CHECKED ? Proportions::Free
                                                                                              : Proportions::Keep;
  FSides.Mode = mode;
  // Choosing free resizing changes nothing at once.
  if (mode == Proportions::Free) return;
  FSides.ProportionsChanged();
  UpdateEdits();
}

void TQVResize::OKButtonClick() {
  // Comes before the dialog ends, so the caller reads the sides as Limit leaves them.
  FSides.Limit();
  FResult = 1;
  EndDialog(FHandle, IDOK);
}

void TQVResize::CancelButtonClick() {
  FResult = 0;
  EndDialog(FHandle, IDCANCEL);
}

LRESULT CALLBACK TQVResize::SizeEditKeyPress(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  // Returning here drops the character before the edit sees it; other messages must go on down the
  // subclass chain.
  if (msg == WM_CHAR && !IsSizeEditCharacter(wchar_t(wp))) return 0;
  return DefSubclassProc(edit, msg, wp, lp);
}
