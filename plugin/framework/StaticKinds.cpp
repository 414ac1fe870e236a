// Edit boxes, texts, frames and pictures.
#include <windows.h>

#include <cstring>

#include "ControlKinds.h"
#include "DialogWindow.h"
#include "FilterContext.h"

namespace {

bool NoParts(int, ControlRecord&) { return true; }
std::int32_t StoredValue(int, ControlRecord&, std::int32_t value) { return value; }
std::int32_t NoRange(ControlRecord&) { return 0; }

// Repaints at once the part of the dialog that the control covers. The rectangle comes in screen
// coordinates and is mapped as two points, because InvalidateRect wants the dialog's client
// coordinates.
void RedrawDialogUnder(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, gDialogWindow, reinterpret_cast<POINT*>(&r), 2);
  InvalidateRect(gDialogWindow, &r, TRUE);
  UpdateWindow(gDialogWindow);
}

void EditText(int, ControlRecord& c) {
  ShowExpandedText(MainWindow(c), c);
  if (IsWindowVisible(MainWindow(c))) {
    InvalidateRect(MainWindow(c), nullptr, TRUE);
    UpdateWindow(MainWindow(c));
  }
}

void StaticText(int, ControlRecord& c) {
  ShowExpandedText(MainWindow(c), c);
  // For a text with backColor -1 the dialog beneath is erased and repainted too, so that the old
  // words do not stay behind the new ones.
  if (c.kind == CTL_TEXT && c.backColor == -1 && IsWindowVisible(MainWindow(c))) RedrawDialogUnder(MainWindow(c));
}

ControlNotice EditNotice(int, ControlRecord& c, WORD code) {
  ControlNotice n;
  switch (code) {
    case EN_CHANGE:
      // GetWindowTextA cuts the text to fit c.text with its zero, and previousValue carries the
      // resulting length, 3 for "abc".
      GetWindowTextA(MainWindow(c), c.text, sizeof c.text);
      n.previousValue = std::int32_t(std::strlen(c.text));
      n.event = EV_EDITED;
      break;
    case EN_SETFOCUS:
      n.event = EV_FOCUS;
      break;
    case EN_KILLFOCUS:
      n.event = EV_UNFOCUS;
      break;
    // Input ran into the length limit: reported as an edit, but without reading the text again.
    case EN_MAXTEXT:
      n.event = EV_EDITED;
      break;
    default:
      break;
  }
  return n;
}

// A static window sends these codes only when it has SS_NOTIFY; any other code leaves the notice
// at its defaults.
ControlNotice StaticNotice(int, ControlRecord&, WORD code) {
  ControlNotice n;
  if (code == STN_CLICKED) {
    n.event = EV_CHANGED;
    n.runAction = true;
    n.isClick = true;
  } else if (code == STN_DBLCLK) {
    n.event = EV_DOUBLECLICK;
  }
  return n;
}

}  // namespace

const KindOps kEditOps = {"EDIT",    WS_CHILD | WS_VISIBLE | WS_TABSTOP, NoParts, StoredValue, EditText, NoRange,
                          EditNotice};
const KindOps kStaticOps = {"STATIC", WS_CHILD | WS_VISIBLE, NoParts, StoredValue, StaticText, NoRange, StaticNotice};
const KindOps kMaskedBitmapOps = {
    "STATIC", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, NoParts, StoredValue, StaticText, NoRange, StaticNotice};
