#include "ControlParts.h"

#include <cstdio>

#include "ControlSlots.h"
#include "ControlVisibility.h"
#include "DialogUnits.h"
#include "DialogWindow.h"
#include "OwnedHandles.h"
#include "TextCodes.h"
#include "ControlRules.h"
#include "KindTraits.h"

BOOL MoveToUnits(HWND w, const UnitRect& u, UINT flags) {
  const RECT r = UnitsToPixels(u);
  return SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
}

bool IsVerticalSlider(const ControlRecord& c) { return (c.style & TraitsOf(c.kind).verticalStyle) != 0; }

void MeasureLabel(ControlRecord& c, const char* text) {
  HWND label = Label(c);
  WindowDc dc(label);
  if (!dc) return;
  SelectedObject font(dc.get(), static_cast<HGDIOBJ>(c.font));
  SIZE size{};
  GetTextExtentPoint32A(dc.get(), text, lstrlenA(text), &size);
  c.labelExtentX = size.cx;
  c.labelExtentY = size.cy;
}

void PlaceControlParts(int slot) {
  ControlRecord* record = UsedSlot(slot);
  if (!record || !gDialogWindow) return;
  ControlRecord& c = *record;
  const bool vertical = IsVerticalSlider(c);
  const UnitRect bar{c.x, c.y, c.width, c.height};
  if (HasValueBox(c.kind) && ValueBox(c))
    MoveToUnits(ValueBox(c), ValueBoxRect(bar, c.editWidth, c.editHeight, vertical), kControlMoveFlags);
  if (!Label(c)) return;
  const PixelPoint unitOrigin = LabelUnitOrigin(bar, vertical);
  const RECT origin = UnitsToPixels({unitOrigin.x, unitOrigin.y, 0, 0});
  const RECT barPixels = UnitsToPixels(bar);
  const PixelPoint p = LabelPixelOrigin({origin.left, origin.top}, barPixels.right - barPixels.left,
                                        barPixels.bottom - barPixels.top, c.labelExtentX, c.labelExtentY, vertical);
  SetWindowPos(Label(c), nullptr, p.x, p.y, c.labelExtentX, c.labelExtentY, kControlMoveFlags);
}

void RefreshSliderLabel(int slot) {
  ControlRecord* record = UsedSlot(slot);
  if (!record || !Label(*record)) return;
  ControlRecord& c = *record;
  const char* text = c.kind == CTL_LISTBAR ? c.listBarLabel : c.text;
  char expanded[kExpandedTextSize];
  std::snprintf(expanded, sizeof expanded, "%s", ExpandTextCodes(text));
  MeasureLabel(c, expanded);
  PlaceControlParts(slot);
  SetWindowTextA(Label(c), expanded);
  if (GetEffectiveVisibility(slot) & kShown) {
    RECT r;
    GetWindowRect(Label(c), &r);
    MapWindowPoints(nullptr, gDialogWindow, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(gDialogWindow, &r, TRUE);
  }
}
