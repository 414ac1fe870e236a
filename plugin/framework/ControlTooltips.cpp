/*
 * Keeps each control's tooltip text in its record and mirrors it as tools in the dialog's single
 * tooltip window. SetControlTooltip expands the text and hands the control's windows to
 * UpdateTool, which adds, rewords or removes a tool depending on whether the record held a text
 * before. Until CreateDialogTooltip has made the window, only the record changes.
 */
#include "ControlTooltips.h"

#include <commctrl.h>

#include <cstdio>
#include <initializer_list>

#include "ControlSlots.h"
#include "DialogWindow.h"
#include "Module.h"
#include "TextCodes.h"
#include "ControlRules.h"

namespace {

// The tool flags a caller may choose. TTF_IDISHWND and TTF_SUBCLASS lie outside this mask, because
// they depend on how the tool is registered; SetControlTooltip adds them itself.
constexpr std::uint32_t kCallerToolFlags = 0x1A6;

// The tooltip window recognises a tool by its owner and id together, so adding, rewording and
// deleting must all build the same pair, which is why they share this function.
TTTOOLINFOA ToolFor(HWND owner, HWND window, UINT_PTR id, std::uint32_t flags, const char* text) {
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = owner;
  tool.uFlags = flags;
  tool.uId = id;
  tool.hinst = gModule;
  tool.lpszText = const_cast<char*>(text);
  if (!window) {
    // The preview area is a rectangle of the dialog, not a window.
    GetWindowRect(TemplateItemOf(kSlotPreviewArea), &tool.rect);
    // GetWindowRect answers in screen coordinates, but a tool's rectangle is read in client
    // coordinates of its owner. The RECT is converted as two points.
    MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&tool.rect), 2);
  }
  return tool;
}

// A static control lets the mouse through to the dialog unless it notifies;
// the tooltip finds its tool by the window under the mouse.
void LetMouseReach(HWND window) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  if (lstrcmpiA(name, "Static") == 0 && !(style & SS_NOTIFY)) SetWindowLongPtrA(window, GWL_STYLE, style | SS_NOTIFY);
}

void UpdateTool(HWND window, UINT_PTR id, std::uint32_t flags, bool existed, const char* text) {
  TTTOOLINFOA tool = ToolFor(gDialogWindow, window, id, flags, text);
  if (!existed) {
    if (!text || !text[0]) return;
    if (window) LetMouseReach(window);
    SendMessageA(gDialog.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  } else if (!text || !text[0]) {
    SendMessageA(gDialog.tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageA(gDialog.tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

}  // namespace

void CreateDialogTooltip(HWND dialog) {
  gDialog.tooltip =
      CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | WS_BORDER | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, gModule, nullptr);
  if (!gDialog.tooltip) return;
  // Setting a maximum width also lets the tooltip break its text into several lines.
  SendMessageA(gDialog.tooltip, TTM_SETMAXTIPWIDTH, 0, 300);
  // The system's own delays, spelt out: some tooltip windows read the
  // "default" request -1 as a delay of 65 seconds.
  SendMessageA(gDialog.tooltip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(GetDoubleClickTime(), 0));
}

std::int32_t SetControlTooltip(int slot, const char* text, std::uint32_t flags) {
  ControlRecord* record = SlotRecord(slot);
  if (!record || (!record->inUse && !IsTemplateSlot(slot))) return 0;
  ControlRecord& c = *record;
  // Has to be read before the record is overwritten at the end, since the old text is what tells
  // UpdateTool whether to add or to change a tool.
  const bool existed = c.tooltip[0] != '\0';
  char expanded[kExpandedTextSize] = "";
  if (text) std::snprintf(expanded, sizeof expanded, "%s", ExpandTextCodes(text));
  if (gDialog.tooltip && gDialogWindow) {
    if (slot == kSlotPreviewArea) {
      UpdateTool(nullptr, UINT_PTR(kSlotPreviewArea), (flags & kCallerToolFlags) | TTF_SUBCLASS, existed, expanded);
    } else {
      const std::uint32_t toolFlags = (flags & kCallerToolFlags) | TTF_IDISHWND | TTF_SUBCLASS;
      for (HWND w :
           {WindowOfSlot(slot), HasValueBox(c.kind) ? ValueBox(c) : nullptr, HasValueBox(c.kind) ? Label(c) : nullptr})
        if (w) UpdateTool(w, reinterpret_cast<UINT_PTR>(w), toolFlags, existed, expanded);
    }
  }
  // The record keeps the text as given, with its codes unexpanded.
  if (!text)
    c.tooltip[0] = '\0';
  else
    CopyBoundedText(c.tooltip, text);
  return 1;
}
