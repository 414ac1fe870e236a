// Scroll bars and trackbars, with the value box and label of a slider.
#include <windows.h>
#include <commctrl.h>

#include "ControlKinds.h"
#include "ControlParts.h"
#include "DialogUnits.h"
#include "DialogWindow.h"
#include "Module.h"
#include "ValueBoxTyping.h"
#include "ControlRules.h"
#include "KindTraits.h"

namespace {

// Made one pixel in size at the origin, since PlaceControlParts gives the parts their real place.
// For a child window the menu argument carries the control id. Returns null if the window can't be
// made.
HWND MakePart(const char* cls, DWORD style, DWORD exStyle, int id) {
  HWND w = CreateWindowExA(exStyle, cls, "", style, 0, 0, 1, 1, gDialogWindow, reinterpret_cast<HMENU>(INT_PTR(id)),
                           gModule, nullptr);
  if (w && DialogFont()) SendMessageA(w, WM_SETFONT, WPARAM(DialogFont()), FALSE);
  return w;
}

bool CreateSliderParts(int slot, ControlRecord& c) {
  const bool vertical = IsVerticalSlider(c);
  DWORD boxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN;
  if (vertical) boxStyle |= ES_CENTER;
  // The id is a base plus the slot, so the slot can be got back from the id alone.
  HWND box = MakePart("EDIT", boxStyle, c.editExStyle, kValueBoxIdBase + slot);
  DWORD labelStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY | (vertical ? SS_CENTER : SS_RIGHT) | c.labelStyle;
  if (c.style & WS_BORDER) labelStyle |= WS_BORDER;
  HWND label = MakePart("STATIC", labelStyle, c.labelExStyle, kLabelIdBase + slot);
  // Both handles are recorded before the check, so that when one part fails the other is still
  // known to the record.
  c.editWindow = box;
  c.labelWindow = label;
  if (!box || !label) return false;
  WatchValueBoxTyping(box);
  // The border is added after creation, so that the box keeps its
  // client size, and is recorded for the rebuild.
  SetWindowLongPtrA(box, GWL_STYLE, GetWindowLongPtrA(box, GWL_STYLE) | WS_BORDER);
  // A changed border style shows only once the frame is recalculated; the other flags leave
  // position, size and order alone.
  SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  c.editStyle = DWORD(GetWindowLongPtrA(box, GWL_STYLE));
  c.labelStyle = DWORD(GetWindowLongPtrA(label, GWL_STYLE));
  PlaceControlParts(slot);
  return true;
}

bool NoParts(int, ControlRecord&) { return true; }

std::int32_t SliderValue(int, ControlRecord& c, std::int32_t value) {
  return ApplyBarValue(c, value, c.kind == CTL_TRACKBAR_SLIDER);
}

// The value is not clamped here, and the bar is moved only when the value differs from the
// recorded one.
std::int32_t TrackbarValue(int, ControlRecord& c, std::int32_t value) {
  if (value != c.value) SendMessageA(MainWindow(c), TBM_SETPOS, TRUE, value);
  return value;
}

std::int32_t StoredValue(int, ControlRecord&, std::int32_t value) { return value; }

void SliderText(int slot, ControlRecord&) { RefreshSliderLabel(slot); }

void WindowText(int, ControlRecord& c) { ShowExpandedText(MainWindow(c), c); }

// The ends may be stored in either order: 100 to 0 is set as 0 to 100. ApplyBarValue still works
// out the position from the ends as stored.
std::int32_t ScrollRange(ControlRecord& c) {
  const int low = c.rangeMin < c.rangeMax ? c.rangeMin : c.rangeMax;
  const int high = c.rangeMin < c.rangeMax ? c.rangeMax : c.rangeMin;
  return SetScrollRange(MainWindow(c), SB_CTL, low, high, TRUE);
}

std::int32_t TrackbarRange(ControlRecord& c) {
  const int low = c.rangeMin < c.rangeMax ? c.rangeMin : c.rangeMax;
  const int high = c.rangeMin < c.rangeMax ? c.rangeMax : c.rangeMin;
  // Only the second message asks for a redraw, so the bar is repainted once, with both ends in
  // place.
  SendMessageA(MainWindow(c), TBM_SETRANGEMIN, FALSE, low);
  SendMessageA(MainWindow(c), TBM_SETRANGEMAX, TRUE, high);
  return 0;
}

std::int32_t SliderRange(ControlRecord& c) { return c.kind == CTL_TRACKBAR_SLIDER ? TrackbarRange(c) : ScrollRange(c); }

std::int32_t NoRange(ControlRecord&) { return 0; }

ControlNotice OtherNotice(int, ControlRecord&, WORD) { return {}; }

constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kTrackStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS;

}  // namespace

// Stops the build if the style constants kept apart from the Windows headers ever differ from the
// real ones.
static_assert(kScrollBarVerticalStyle == SBS_VERT && kTrackbarVerticalStyle == TBS_VERT);

void ShowValueBoxText(const ControlRecord& c, std::int32_t value) {
  HWND box = ValueBox(c);
  // A box with the focus is left alone, so that text being typed is not overwritten.
  if (!box || GetFocus() == box) return;
  char text[64];
  FormatValueBoxText(value, c.divisor, text, sizeof text);
  SetWindowTextA(box, text);
}

// Returns the clamped value, not the bar's position, which also depends on the thumb size and can
// differ. The line and page steps are fitted to the range on the way, but c.value is not written,
// so the caller has to keep the result.
std::int32_t ApplyBarValue(ControlRecord& c, std::int32_t value, bool trackbar) {
  value = ClampToRange(value, c.rangeMin, c.rangeMax);
  c.lineSize = StepForRange(c.lineSize, c.rangeMin, c.rangeMax);
  c.pageSize = StepForRange(c.pageSize, c.rangeMin, c.rangeMax);
  const std::int32_t position = BarPositionForValue(value, c.rangeMin, c.rangeMax, c.thumbSize);
  HWND bar = MainWindow(c);
  if (trackbar)
    SendMessageA(bar, TBM_SETPOS, TRUE, position);
  else
    SetScrollPos(bar, SB_CTL, position, TRUE);
  // The focus mark drawn around the old thumb is not redrawn with it.
  if (bar && GetFocus() == bar) InvalidateRect(bar, nullptr, TRUE);
  if (HasValueBox(c.kind)) ShowValueBoxText(c, value);
  return value;
}

const KindOps kSliderOps = {"SCROLLBAR", kBarStyle,   CreateSliderParts, SliderValue,
                            SliderText,  SliderRange, OtherNotice};
const KindOps kTrackbarSliderOps = {TRACKBAR_CLASSA, kTrackStyle, CreateSliderParts, SliderValue,
                                    SliderText,      SliderRange, OtherNotice};
// Shares SliderValue with the sliders: the kind picks the scroll bar branch, and HasValueBox
// decides whether there is a box to fill.
const KindOps kScrollBarOps = {"SCROLLBAR", kBarStyle, NoParts, SliderValue, WindowText, ScrollRange, OtherNotice};
const KindOps kTrackbarOps = {TRACKBAR_CLASSA, kTrackStyle,   NoParts,    TrackbarValue,
                              WindowText,      TrackbarRange, OtherNotice};
// Value and range changes send nothing to this bar's window; the value is handed back as given,
// without clamping.
const KindOps kStandardTrackbarOps = {TRACKBAR_CLASSA, kBarStyle, NoParts,    StoredValue,
                                      WindowText,      NoRange,   OtherNotice};
