// Texts and colours of controls.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <cstdio>

#include "CallFrame.h"
#include "ControlKinds.h"
#include "ControlParts.h"
#include "ControlTable.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "SlotResources.h"
#include "TextCodes.h"
#include "Theming.h"
#include "ControlRules.h"

namespace {

// The tab body's fill colour from the visual style, as the style describes
// it for the tab's pane.
constexpr int kTabPanePart = 9;
constexpr int kFillColorHint = 3821;

// Starts from the system's button face colour and replaces it only when the whole theme query
// succeeds, so a missing library, function, theme or colour all end in the same fallback. Version
// codes above 10 get plain white without asking the theme.
std::int32_t ThemedTabColor(HWND tab) {
  if (WindowsVersionCode() > 10) return std::int32_t(RGB(255, 255, 255));
  std::int32_t color = std::int32_t(GetSysColor(COLOR_BTNFACE));
  OwnedLibrary uxtheme(LoadLibraryA("uxtheme.dll"));
  if (!uxtheme) return color;
  using OpenFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
  using ColorFn = HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*);
  using CloseFn = HRESULT(WINAPI*)(HTHEME);
  // The theme functions are looked up by name at run time, so this query needs no link to uxtheme
  // and can give up quietly when one of them is absent.
  auto open = reinterpret_cast<OpenFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme.get(), "OpenThemeData")));
  auto get = reinterpret_cast<ColorFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme.get(), "GetThemeColor")));
  auto close = reinterpret_cast<CloseFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme.get(), "CloseThemeData")));
  if (!open || !get || !close) return color;
  if (HTHEME theme = open(tab, L"TAB")) {
    COLORREF fill = 0;
    if (SUCCEEDED(get(theme, kTabPanePart, 1, kFillColorHint, &fill))) color = std::int32_t(fill);
    close(theme);
  }
  return color;
}

}  // namespace

std::int32_t SetControlText(int slot, const char* text) {
  ControlRecord* record = UsedSlot(slot);
  if (!record) return 0;
  ControlRecord& c = *record;
  CopyBoundedText(c.text, text);
  if (c.window) OpsOf(c.kind).applyText(slot, c);
  return 1;
}

std::int32_t SetListBarLabel(int slot, const char* text) {
  ControlRecord* record = UsedSlot(slot);
  if (!record || record->kind != CTL_LISTBAR) return 0;
  CopyBoundedText(record->listBarLabel, text);
  RefreshSliderLabel(slot);
  return 1;
}

std::int32_t GetItemText(int slot, int item, char* buffer, int size) {
  ControlRecord* record = UsedSlot(slot);
  if (!record || !record->window || !buffer || size <= 0) return 0;
  HWND w = MainWindow(*record);
  buffer[0] = '\0';
  switch (record->kind) {
    case CTL_LISTBOX:
    case CTL_LISTBAR: {
      // LB_GETTEXT is not told how large the buffer is, so the length has to be asked for first.
      // That length leaves out the terminator, hence the >= test: with a size of 8, a length of 7
      // is copied and a length of 8 is refused. The combo box branch works the same way.
      const LRESULT length = SendMessageA(w, LB_GETTEXTLEN, WPARAM(item), 0);
      if (length == LB_ERR || length >= size) return 0;
      return SendMessageA(w, LB_GETTEXT, WPARAM(item), reinterpret_cast<LPARAM>(buffer)) != LB_ERR;
    }
    case CTL_COMBOBOX: {
      const LRESULT length = SendMessageA(w, CB_GETLBTEXTLEN, WPARAM(item), 0);
      if (length == CB_ERR || length >= size) return 0;
      return SendMessageA(w, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(buffer)) != CB_ERR;
    }
    case CTL_TAB: {
      TCITEMA tab{};
      tab.mask = TCIF_TEXT;
      tab.pszText = buffer;
      // Unlike the list messages, this one carries a buffer size, so no length query is needed and
      // a longer label is cut. At most 256 bytes are offered, even if the caller has more.
      tab.cchTextMax = size < 256 ? size : 256;
      return SendMessageA(w, TCM_GETITEMA, WPARAM(item), reinterpret_cast<LPARAM>(&tab)) ? 1 : 0;
    }
    default:
      return 0;
  }
}

std::int32_t SetControlTextColor(int slot, std::int32_t color) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return 0;
  c->textColor = color;
  if (c->window) OpsOf(c->kind).applyText(slot, *c);
  return 1;
}

std::int32_t SetControlBackColor(int slot, std::int32_t color) {
  ControlRecord* record = SlotRecord(slot);
  if (!record) return 0;
  ControlRecord& c = *record;
  // Handled before the inUse test because the preview area counts as a valid target without being
  // a created control. Its colour is painted by FillPreviewMargin while the dialog erases its
  // background, so the dialog is what has to be redrawn.
  if (slot == kSlotPreviewArea) {
    c.backColor = color;
    if (gDialogWindow) {
      InvalidateRect(gDialogWindow, nullptr, TRUE);
      UpdateWindow(gDialogWindow);
    }
    return 1;
  }
  if (!c.inUse) return 0;
  c.backColor = color;
  // The brush has to be replaced before the repaint below, because ControlColor hands out the
  // slot's brush when the window asks for its colours.
  SetBackBrush(slot, color);
  if (HWND w = MainWindow(c)) {
    if (IsTrackbarKind(c.kind)) {
      // A trackbar caches its background until its range is set again.
      SendMessageA(w, TBM_SETRANGEMAX, TRUE, SendMessageA(w, TBM_GETRANGEMAX, 0, 0));
    } else {
      InvalidateRect(w, nullptr, TRUE);
      UpdateWindow(w);
    }
  }
  return 1;
}

std::int32_t GetControlBackColor(int slot) {
  const ControlRecord* c = SlotRecord(slot);
  if (!c) return -1;
  // A tab in use does not report its stored colour: the answer is the colour its body is drawn in,
  // from the theme if one applies and the button face otherwise.
  if (c->kind != CTL_TAB || !c->inUse) return c->backColor;
  if (ThemesActive() && ControlEndsThemed(*c)) return ThemedTabColor(MainWindow(*c));
  return std::int32_t(GetSysColor(COLOR_BTNFACE));
}
