#include "ControlTable.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "CallFrame.h"
#include "ControlKinds.h"
#include "ControlTooltips.h"
#include "ControlVisibility.h"
#include "DialogLayout.h"
#include "DialogUnits.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "Module.h"
#include "SlotResources.h"
#include "TextCodes.h"
#include "Theming.h"
#include "ControlRules.h"
#include "KindTraits.h"

namespace {

void InitCommonControlClasses(DWORD classes) {
  INITCOMMONCONTROLSEX init{sizeof init, classes};
  InitCommonControlsEx(&init);
}

void SetPartStyle(HWND w, int index, DWORD style) {
  if (!w) return;
  SetWindowLongPtrA(w, index, LONG_PTR(style));
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(w, nullptr, TRUE);
}

void TakeDialogFont(HWND w, ControlRecord& c) {
  HFONT font = DialogFont();
  if (!w || !font) return;
  SendMessageA(w, WM_SETFONT, WPARAM(font), FALSE);
  c.font = font;
}

WPARAM TipSide(std::uint32_t properties) {
  if (properties & PROP_TIP_BOTTOM) return TBTS_BOTTOM;
  if (properties & PROP_TIP_RIGHT) return TBTS_RIGHT;
  if (properties & PROP_TIP_LEFT) return TBTS_LEFT;
  return TBTS_TOP;
}

bool CreateWindows(int slot, ControlRecord& c, const KindOps& ops) {
  const KindTraits& traits = TraitsOf(c.kind);
  if (traits.bar == BarMessages::Trackbar) InitCommonControlClasses(ICC_BAR_CLASSES);
  if (c.kind == CTL_TAB) InitCommonControlClasses(ICC_TAB_CLASSES);
  DWORD style = c.style | ops.addedStyle;
  if (traits.bar == BarMessages::ScrollBar) style &= ~WS_BORDER;
  const RECT r = UnitsToPixels({c.x, c.y, c.width, c.height});
  const char* text = traits.clickable ? ExpandTextCodes(c.text) : "";
  HWND w = CreateWindowExA(c.exStyle, ops.className, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           gDialogWindow, reinterpret_cast<HMENU>(INT_PTR(kMainIdBase + slot)), gModule, nullptr);
  c.window = w;
  if (!w) return false;
  if (IsTrackbarKind(c.kind)) {
    c.tickFrequency = 1;
    c.backColor = std::int32_t(GetSysColor(COLOR_BTNFACE));
    SetBackBrush(slot, c.backColor);
  }
  if (IsListKind(c.kind)) {
    c.value = c.createValue = c.rangeMin = -1;
    c.rangeMax = 65535;
    if (c.kind != CTL_COMBOBOX) {
      c.backColor = std::int32_t(GetSysColor(COLOR_BTNFACE));
      SetBackBrush(slot, c.backColor);
    }
  }
  if (c.kind == CTL_COMBOBOX && (c.properties & PROP_EXTENDED_UI)) SendMessageA(w, CB_SETEXTENDEDUI, TRUE, 0);
  if (traits.bar == BarMessages::None) TakeDialogFont(w, c);
  if (IsTrackbarKind(c.kind) && (style & TBS_TOOLTIPS)) SendMessageA(w, TBM_SETTIPSIDE, TipSide(c.properties), 0);
  return ops.createParts(slot, c);
}

void DestroyWindows(ControlRecord& c) {
  for (WinHandle* w : {&c.window, &c.editWindow, &c.labelWindow}) {
    if (*w) DestroyWindow(static_cast<HWND>(*w));
    *w = nullptr;
  }
}

std::int32_t SetStep(int slot, std::int32_t n, bool page) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return -1;
  std::int32_t& step = page ? c->pageSize : c->lineSize;
  const std::int32_t previous = step;
  step = IsSliderKind(c->kind) ? StepForRange(n, c->rangeMin, c->rangeMax) : n;
  if (IsTrackbarKind(c->kind) && c->window)
    SendMessageA(MainWindow(*c), page ? TBM_SETPAGESIZE : TBM_SETLINESIZE, 0, step);
  return previous;
}

// Part 1 is a slider's value box, any other its label.
std::int32_t ChangePartStyle(int slot, int part, int index, std::uint32_t add, std::uint32_t remove) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return 0;
  const bool box = part == 1;
  std::uint32_t& style =
      index == GWL_STYLE ? (box ? c->editStyle : c->labelStyle) : (box ? c->editExStyle : c->labelExStyle);
  style = (style | add) & ~remove;
  SetPartStyle(box ? ValueBox(*c) : Label(*c), index, style);
  return 1;
}

}  // namespace

std::int32_t CreateControl(int slot, std::int32_t kind, const char* text, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t height, std::uint32_t style, std::uint32_t exStyle,
                           std::uint32_t properties, std::int32_t visibility) {
  ControlRecord* record = SlotRecord(slot);
  if (!record) return 0;
  ControlRecord& c = *record;
  if (c.inUse) DestroyControl(slot);
  c.kind = kind;
  c.window = c.editWindow = c.labelWindow = nullptr;
  CopyBoundedText(c.text, text);

  const ControlSize size = DefaultControlSize(kind, (style & TraitsOf(kind).verticalStyle) != 0, slot);
  const ControlPoint place = DefaultControlPosition(slot);
  c.x = x < 0 ? place.x : x;
  c.y = y < 0 ? place.y : y;
  c.width = width < 0 ? size.width : width;
  c.height = height < 0 ? size.height : height;
  c.action = DefaultControlAction(kind, slot);
  c.style = style;
  c.exStyle = exStyle;
  c.properties = properties;
  SetBackBrush(slot, -1);
  c.backColor = kind == CTL_GROUPBOX ? std::int32_t(GetSysColor(COLOR_BTNFACE)) : -1;
  if (c.backColor != -1) SetBackBrush(slot, c.backColor);
  c.textColor = std::int32_t(GetSysColor(COLOR_WINDOWTEXT));
  c.font = GetStockObject(DEFAULT_GUI_FONT);
  c.visibility = std::uint8_t(visibility & kFullyVisible);
  c.value = c.createValue = c.rangeMin = 0;
  c.rangeMax = 255;
  c.lineSize = 1;
  c.pageSize = 10;
  c.thumbSize = 0;
  c.divisor = 1;
  c.tooltip[0] = '\0';
  c.imageName[0] = '\0';
  c.imageTag = 0;

  const KindOps& ops = OpsOf(kind);
  if (ops.className && gDialogWindow && !CreateWindows(slot, c, ops)) {
    DestroyWindows(c);
    ReleaseSlotResources(slot, c);
    return 0;
  }
  c.inUse = 1;
  c.tabOwner = c.tabPage = -1;
  // A slider's label is measured with its text; lists take their items.
  if ((HasValueBox(kind) && c.text[0]) || IsListKind(kind)) SetControlText(slot, c.text);
  SetControlTheme(slot, c.themeState);
  SetControlRange(slot, c.rangeMin, c.rangeMax);
  SetControlLineSize(slot, c.lineSize);
  SetControlPageSize(slot, c.pageSize);
  SetControlValue(slot, c.createValue);
  SetControlVisibility(slot, c.visibility);
  SetControlAnchor(slot, ANCHOR_RIGHT);
  if (slot == kSlotPicture) SetControlTooltip(slot, "About this filter", 0);
  return 1;
}

std::int32_t DestroyControl(int slot) {
  ControlRecord* record = SlotRecord(slot);
  if (!record) return 0;
  ControlRecord& c = *record;
  if (slot == kSlotPreviewFrame || slot == kSlotZoomBox || slot == kSlotProgressBar) {
    if (gDialogWindow) {
      if (HWND item = TemplateItemOf(slot)) DestroyWindow(item);
      if (slot == kSlotZoomBox)
        for (int id : {kItemZoomIn, kItemZoomOut})
          if (HWND item = GetDlgItem(gDialogWindow, id)) DestroyWindow(item);
    }
    c.visibility = 0;
  }
  if (c.tooltip[0]) SetControlTooltip(slot, nullptr, 0);
  ReleaseSlotResources(slot, c);
  DestroyWindows(c);
  c.inUse = 0;
  return 1;
}

std::int32_t SetControlValue(int slot, std::int32_t value) {
  ControlRecord* record = UsedSlot(slot);
  if (!record) return -1;
  ControlRecord& c = *record;
  return ShowAndKeepValue(slot, c, value, OpsOf(c.kind).applyValue);
}

std::int32_t GetControlValue(int slot) {
  if (slot < 0 || slot >= kControlCount) return 0;
  return gContext.ctlValue[slot];
}

std::int32_t SetControlRange(int slot, std::int32_t rangeMin, std::int32_t rangeMax) {
  ControlRecord* record = UsedSlot(slot);
  if (!record) return 0;
  ControlRecord& c = *record;
  ClampRangeForKind(c.kind, rangeMin, rangeMax);
  c.rangeMin = rangeMin;
  c.rangeMax = rangeMax;
  const std::int32_t result = c.window ? OpsOf(c.kind).applyRange(c) : 0;
  SetControlValue(slot, c.value);
  return (c.kind == CTL_SLIDER || c.kind == CTL_SCROLLBAR) ? result : 0;
}

std::int32_t SetControlLineSize(int slot, std::int32_t n) { return SetStep(slot, n, false); }
std::int32_t SetControlPageSize(int slot, std::int32_t n) { return SetStep(slot, n, true); }

std::int32_t SetControlThumbSize(int slot, std::int32_t n) {
  ControlRecord* record = UsedSlot(slot);
  if (!record) return 0;
  ControlRecord& c = *record;
  HWND w = MainWindow(c);
  if (c.kind == CTL_SLIDER || (c.kind == CTL_SCROLLBAR && n > 0)) {
    n = ClampThumbSize(n, c.rangeMin, c.rangeMax);
    if (w) {
      SCROLLINFO info{sizeof info, SIF_PAGE, 0, 0, UINT(n < 0 ? 0 : n), 0, 0};
      SendMessageA(w, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    }
  } else if ((c.kind == CTL_TRACKBAR && n > 0) || c.kind == CTL_TRACKBAR_SLIDER) {
    c.style |= TBS_FIXEDLENGTH;
    if (w) {
      SetWindowLongPtrA(w, GWL_STYLE, GetWindowLongPtrA(w, GWL_STYLE) | TBS_FIXEDLENGTH);
      SendMessageA(w, TBM_SETTHUMBLENGTH, WPARAM(DialogToPixelsY(n)), 0);
    }
  }
  c.thumbSize = n;
  return 1;
}

std::int32_t SetControlDivisor(int slot, std::int32_t divisor) {
  ControlRecord* record = UsedSlot(slot);
  if (!record) return -1;
  if (!HasValueBox(record->kind) || divisor < 1 || divisor > 1000) return 0;
  record->divisor = divisor;
  SetControlValue(slot, record->value);
  return 1;
}

std::int32_t SetTickFrequency(int slot, std::int32_t n) {
  ControlRecord* record = UsedSlot(slot);
  if (!record) return -1;
  if (!IsTrackbarKind(record->kind)) return 0;
  record->tickFrequency = n;
  if (record->window) SendMessageA(MainWindow(*record), TBM_SETTICFREQ, WPARAM(n), 0);
  return 1;
}

std::int32_t SetControlVisibility(int slot, std::int32_t visibility) {
  ControlRecord* record = SlotRecord(slot);
  if (!record || (!record->inUse && !IsTemplateSlot(slot))) return -1;
  const std::int32_t previous = record->visibility;
  record->visibility = std::uint8_t(visibility & kFullyVisible);
  ApplyControlVisibility(slot);
  return previous;
}

std::int32_t AttachControl(int slot, int owner, std::int32_t page) {
  ControlRecord* record = UsedSlot(slot);
  if (!record) return 0;
  ControlRecord& c = *record;
  if (owner != -1) {
    const ControlRecord* o = UsedSlot(owner);
    if (!o || !TraitsOf(o->kind).ownsPages) return 0;
    if (ThemesActive()) {
      const bool themedOwner = ControlEndsThemed(*o);
      const bool followsOwner = (c.kind == CTL_CHECKBOX || c.kind == CTL_RADIOBUTTON ||
                                 (c.kind == CTL_OWNERBUTTON && (c.properties & PROP_OWNER_DRAW))) &&
                                themedOwner;
      if (followsOwner || IsTrackbarKind(c.kind) || c.kind == CTL_GROUPBOX)
        SetControlBackColor(slot, GetControlBackColor(owner));
    }
  }
  c.tabOwner = owner;
  c.tabPage = page;
  ApplyControlVisibility(slot);
  return 1;
}

std::int32_t SetControlAction(int slot, std::int32_t action) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return -1;
  const std::int32_t previous = c->action;
  c->action = action;
  return previous;
}

std::int32_t SetControlDefault(int slot, std::int32_t value) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return 0;
  c->defaultValue = value;
  return 1;
}

std::int32_t AddControlProperties(int slot, std::uint32_t bits) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return -1;
  const std::int32_t previous = std::int32_t(c->properties);
  c->properties |= bits;
  return previous;
}

std::int32_t AddControlStyle(int slot, std::uint32_t bits) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return 0;
  c->style |= bits;
  SetPartStyle(MainWindow(*c), GWL_STYLE, DWORD(GetWindowLongPtrA(MainWindow(*c), GWL_STYLE)) | bits);
  return 1;
}

std::int32_t AddPartStyle(int slot, int part, std::uint32_t bits) {
  return ChangePartStyle(slot, part, GWL_STYLE, bits, 0);
}

std::int32_t RemovePartStyle(int slot, int part, std::uint32_t bits) {
  return ChangePartStyle(slot, part, GWL_STYLE, 0, bits);
}

std::int32_t AddPartExStyle(int slot, int part, std::uint32_t bits) {
  return ChangePartStyle(slot, part, GWL_EXSTYLE, bits, 0);
}

std::int32_t SetControlRecorded(int slot, std::int32_t flag) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return 0;
  c->recordValue = flag ? -1 : 0;
  return 1;
}
