// List boxes, list bars (a multi-column list with a label) and combo boxes:
// items from the text's lines, the value is the selected item.
#include <windows.h>

#include <cstring>

#include "ControlKinds.h"
#include "ControlParts.h"
#include "ControlVisibility.h"
#include "DialogUnits.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "OwnedHandles.h"
#include "Module.h"

namespace {

// The label starts as one pixel at the origin; PlaceControlParts gives it its real place, so the
// handle must be in the record before that call.
bool CreateListBarLabel(int slot, ControlRecord& c) {
  HWND label =
      CreateWindowExA(c.labelExStyle, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_RIGHT | c.labelStyle, 0, 0,
                      1, 1, gDialogWindow, reinterpret_cast<HMENU>(INT_PTR(kLabelIdBase + slot)), gModule, nullptr);
  c.labelWindow = label;
  if (!label) return false;
  if (DialogFont()) SendMessageA(label, WM_SETFONT, WPARAM(DialogFont()), FALSE);
  PlaceControlParts(slot);
  return true;
}

bool NoParts(int, ControlRecord&) { return true; }

bool IsMultipleSelection(const ControlRecord& c) { return (c.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// In a multiple-selection list the value's item is added to the selection and the others stay
// selected; elsewhere it replaces the selection.
std::int32_t ListValue(int slot, ControlRecord& c, std::int32_t value) {
  HWND list = MainWindow(c);
  if (IsMultipleSelection(c)) {
    SendMessageA(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(value, value));
    return value;
  }
  const LRESULT r = SendMessageA(list, LB_SETCURSEL, WPARAM(value), 0);
  // Selecting -1 clears the list and also answers LB_ERR, so clearing and failing both give -1.
  if (r == LB_ERR) return -1;
  if (c.kind == CTL_LISTBAR) {
    // ApplyAttachedVisibility is given only the slot, so the new value has to be stored first.
    StoreControlValue(slot, c, value);
    ApplyAttachedVisibility(slot);
  }
  return value;
}

std::int32_t ComboValue(int, ControlRecord& c, std::int32_t value) {
  const LRESULT r = SendMessageA(MainWindow(c), CB_SETCURSEL, WPARAM(value), 0);
  return r == CB_ERR ? -1 : std::int32_t(r);
}

int AverageCharWidth(HWND window) {
  WindowDc dc(window);
  // Without this the text metrics would be those of the device context's default font.
  SelectedObject font(dc.get(), reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc.get(), &tm);
  return tm.tmAveCharWidth;
}

// Fills the items and shows the value again through the kind's own `show`.
void FillItems(int slot, ControlRecord& c, UINT reset, UINT add, ValueShower show) {
  HWND w = MainWindow(c);
  // The reset drops the selection together with the items; the record's value survives it and is
  // shown again at the end.
  SendMessageA(w, reset, 0, 0);
  int longest = 0, count = 0;
  ForEachLine(c.text, [&](const char* line) {
    SendMessageA(w, add, 0, reinterpret_cast<LPARAM>(line));
    const int length = int(std::strlen(line));
    if (length > longest) longest = length;
    ++count;
  });
  // A list box does not work out its scroll width itself. With an average width of 8 and a longest
  // line of 20 characters the extent is (8 - 2) * (20 + 2) = 132 pixels.
  if (c.kind != CTL_COMBOBOX && (c.style & WS_HSCROLL))
    SendMessageA(w, LB_SETHORIZONTALEXTENT, WPARAM((AverageCharWidth(w) - 2) * (longest + 2)), 0);
  // The items share the width as equal columns: 120 units and 4 items give 30 units each. The
  // count test keeps an empty text from dividing by zero.
  if (c.kind == CTL_LISTBAR && count > 0)
    SendMessageA(w, LB_SETCOLUMNWIDTH, WPARAM(DialogToPixelsX(c.width / count)), 0);
  ShowAndKeepValue(slot, c, c.value, show);
}

void ListText(int slot, ControlRecord& c) { FillItems(slot, c, LB_RESETCONTENT, LB_ADDSTRING, ListValue); }
void ComboText(int slot, ControlRecord& c) { FillItems(slot, c, CB_RESETCONTENT, CB_ADDSTRING, ComboValue); }

std::int32_t NoRange(ControlRecord&) { return 0; }

ControlNotice ListNotice(int slot, ControlRecord& c, WORD code) {
  ControlNotice n;
  if (code == LBN_SELCHANGE) {
    // The old value is read before StoreControlValue overwrites it. Codes not handled here return
    // the notice as constructed.
    n.previousValue = c.value;
    StoreControlValue(slot, c, std::int32_t(SendMessageA(MainWindow(c), LB_GETCURSEL, 0, 0)));
    if (c.kind == CTL_LISTBAR) ApplyAttachedVisibility(slot);
    n.event = EV_CHANGED;
    n.runAction = true;
  } else if (code == LBN_DBLCLK) {
    n.event = EV_DOUBLECLICK;
  }
  return n;
}

ControlNotice ComboNotice(int slot, ControlRecord& c, WORD code) {
  ControlNotice n;
  switch (code) {
    // Sent when the user accepts an item, so merely moving through the open list does not yet
    // count as a change.
    case CBN_SELENDOK:
      n.previousValue = c.value;
      StoreControlValue(slot, c, std::int32_t(SendMessageA(MainWindow(c), CB_GETCURSEL, 0, 0)));
      n.event = EV_CHANGED;
      n.runAction = true;
      break;
    case CBN_DBLCLK:
      n.event = EV_DOUBLECLICK;
      break;
    case CBN_DROPDOWN:
      n.event = EV_DROPDOWN;
      break;
    case CBN_CLOSEUP:
      n.event = EV_CLOSEUP;
      break;
    default:
      break;
  }
  return n;
}

// Without LBS_NOTIFY the list would send neither LBN_SELCHANGE nor LBN_DBLCLK, and ListNotice
// would have nothing to act on.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY;

}  // namespace

const KindOps kListBoxOps = {"LISTBOX", kListStyle, NoParts, ListValue, ListText, NoRange, ListNotice};
const KindOps kListBarOps = {"LISTBOX", kListStyle | LBS_MULTICOLUMN, CreateListBarLabel, ListValue, ListText, NoRange,
                             ListNotice};
const KindOps kComboOps = {"COMBOBOX", WS_CHILD | WS_VISIBLE | WS_TABSTOP, NoParts, ComboValue, ComboText, NoRange,
                           ComboNotice};
