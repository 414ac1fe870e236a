// Push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons: the Windows button type comes from the caller's style.
#include <windows.h>

#include "ControlKinds.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "FilterContext.h"

namespace {

// Windows keeps the button type in the low four bits of the style; the rest are independent flags.
constexpr DWORD kButtonTypeMask = 0x0F;

DWORD ButtonType(const ControlRecord& c) { return c.style & kButtonTypeMask; }

void SetCheck(HWND button, std::int32_t state) {
  if (SendMessageA(button, BM_GETCHECK, 0, 0) != state) SendMessageA(button, BM_SETCHECK, WPARAM(state), 0);
}

// A self-checking radio button takes the check from every other one of
// its dialog group.
void UncheckGroupOthers(HWND button) {
  HWND other = button;
  // The walk normally ends on returning to the starting button; the step limit ends it even if
  // that never happens.
  for (int step = 0; step < kControlCount; ++step) {
    other = GetNextDlgGroupItem(gDialogWindow, other, FALSE);
    if (!other || other == button) break;
    const int id = GetDlgCtrlID(other);
    // Only ids of main controls map to a slot, so other windows in the group are passed over.
    if (id < kMainIdBase || id >= kMainIdBase + kControlCount) continue;
    const int slot = id - kMainIdBase;
    ControlRecord* c = UsedSlot(slot);
    if (!c || c->kind != CTL_RADIOBUTTON || c->value != 1) continue;
    StoreControlValue(slot, *c, 0);
    SetCheck(other, BST_UNCHECKED);
  }
}

bool NoParts(int, ControlRecord&) { return true; }

// Returns the value reduced to what the kind can hold, and touches the window only when it differs
// from the record. A check box keeps two bits for its third state, so 5 becomes 1; a radio button
// keeps one, so 2 becomes 0.
std::int32_t ButtonValue(int, ControlRecord& c, std::int32_t value) {
  switch (c.kind) {
    case CTL_CHECKBOX:
      value &= 3;
      if (value != c.value) SetCheck(MainWindow(c), value);
      return value;
    case CTL_RADIOBUTTON:
      value &= 1;
      if (value == c.value || ButtonType(c) == BS_GROUPBOX) return value;
      if (ButtonType(c) == BS_AUTORADIOBUTTON && value == 1) {
        SetCheck(MainWindow(c), BST_CHECKED);
        // BM_SETCHECK, unlike a user's click, does not make Windows clear the rest of the group,
        // so it is done here.
        UncheckGroupOthers(MainWindow(c));
      } else {
        SetCheck(MainWindow(c), value);
      }
      return value;
    default:
      return value;
  }
}

void ButtonText(int, ControlRecord& c) {
  ShowExpandedText(MainWindow(c), c);
  const bool textKind = c.kind == CTL_CHECKBOX || c.kind == CTL_RADIOBUTTON;
  if (textKind && c.backColor == -1 && IsWindowVisible(MainWindow(c))) {
    // A transparent control's old text is part of the dialog's background.
    RECT r;
    // The rectangle comes in screen coordinates and must be mapped to the dialog's before it can
    // be invalidated there.
    GetWindowRect(MainWindow(c), &r);
    MapWindowPoints(nullptr, gDialogWindow, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(gDialogWindow, &r, TRUE);
    UpdateWindow(gDialogWindow);
  }
}

std::int32_t NoRange(ControlRecord&) { return 0; }

// Tells whether a click should be followed by reading the button's check. Push buttons and group
// boxes fall to the default even when their record has a check box or radio kind.
bool TakesCheckState(const ControlRecord& c) {
  if (c.kind != CTL_CHECKBOX && c.kind != CTL_RADIOBUTTON) return false;
  switch (ButtonType(c)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

ControlNotice ButtonNotice(int slot, ControlRecord& c, WORD code) {
  ControlNotice n;
  if (code == BN_CLICKED) {
    n.event = EV_CHANGED;
    n.runAction = true;
    n.isClick = true;
    if (TakesCheckState(c)) {
      // Windows has already changed an automatic button when BN_CLICKED arrives, so this reads the
      // new state.
      const std::int32_t state = std::int32_t(SendMessageA(MainWindow(c), BM_GETCHECK, 0, 0));
      // The old value must be noted before StoreControlValue puts the new one in its place.
      if (state != c.value) n.previousValue = c.value;
      StoreControlValue(slot, c, state);
    }
  } else if (code == BN_DOUBLECLICKED) {
    n.event = EV_DOUBLECLICK;
  }
  return n;
}

constexpr DWORD kTabStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

}  // namespace

// The two tables share every handler and differ only in WS_TABSTOP: plain buttons are not reached
// with the Tab key by default.
const KindOps kButtonOps = {"BUTTON", kTabStop, NoParts, ButtonValue, ButtonText, NoRange, ButtonNotice};
const KindOps kPlainButtonOps = {"BUTTON", WS_CHILD | WS_VISIBLE, NoParts, ButtonValue, ButtonText,
                                 NoRange,  ButtonNotice};
