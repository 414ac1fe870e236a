// One table of operations per control kind: which windows a kind is made
// of and how it shows a value, a text and a range, and what its
// notifications mean. Each kind family lives in its own unit.
#pragma once

#include <windows.h>

#include <cstdint>

#include "FilterContext.h"
#include "ParameterBlock.h"
#include "TextCodes.h"
#include "ControlTypes.h"

// What a notification of a control's main window means.
struct ControlNotice {
  ControlEvent event = EV_OTHER;
  bool runAction = false;
  bool isClick = false;            // guarded against nested clicks
  std::int32_t previousValue = 0;  // before the change, 0 when none changed
};

using ValueShower = std::int32_t (*)(int slot, ControlRecord& c, std::int32_t value);

struct KindOps {
  const char* className;  // null: the kind makes no window
  DWORD addedStyle;
  // Extra windows and set-up after the main window exists; false fails the creation.
  bool (*createParts)(int slot, ControlRecord& c);
  // Shows a value; answers the value to store.
  ValueShower applyValue;
  // Shows the record's text.
  void (*applyText)(int slot, ControlRecord& c);
  // Gives the window the stored range; answers the kind's result.
  std::int32_t (*applyRange)(ControlRecord& c);
  // A WM_COMMAND notification of the main window.
  ControlNotice (*notice)(int slot, ControlRecord& c, WORD code);
};

const KindOps& OpsOf(std::int32_t kind);

// The kind families' tables.
// Which kinds take which table is OpsOf's to say.
extern const KindOps kSliderOps;
extern const KindOps kTrackbarSliderOps;
extern const KindOps kScrollBarOps;
extern const KindOps kTrackbarOps;
extern const KindOps kStandardTrackbarOps;
extern const KindOps kButtonOps;
extern const KindOps kPlainButtonOps;
extern const KindOps kListBoxOps;
extern const KindOps kListBarOps;
extern const KindOps kComboOps;
extern const KindOps kEditOps;
extern const KindOps kStaticOps;
extern const KindOps kMaskedBitmapOps;
extern const KindOps kTabOps;

// Shared pieces of the kind units.
// Shows a value through `show` once the dialog shows the control, and keeps
// what it shows as the control's value; answers the value before.
inline std::int32_t ShowAndKeepValue(int slot, ControlRecord& c, std::int32_t value, ValueShower show) {
  const std::int32_t previous = c.value;
  const std::int32_t shown = gContext.dialogShown && c.window ? show(slot, c, value) : value;
  StoreControlValue(slot, c, shown);
  return previous;
}

// The window text of a kind that shows the expanded record text.
inline void ShowExpandedText(HWND window, const ControlRecord& c) {
  if (window) SetWindowTextA(window, ExpandTextCodes(c.text));
}
// Calls add(line) for every "\n"-separated line of text (lists, combo
// boxes and tabs take their items so).
template <class F>
void ForEachLine(const char* text, F add) {
  char line[1024];
  int n = 0;
  for (const char* p = text;; ++p) {
    if (*p == '\n' || *p == '\0') {
      line[n] = '\0';
      if (n > 0 || *p == '\n') add(line);
      n = 0;
      if (*p == '\0') break;
    } else if (n < int(sizeof line) - 1) {
      line[n++] = *p;
    }
  }
}
// The value box of a slider shows the value unless it has the focus.
void ShowValueBoxText(const ControlRecord& c, std::int32_t value);
// A scroll bar or slider value: clamped, steps signed, bar placed.
std::int32_t ApplyBarValue(ControlRecord& c, std::int32_t value, bool trackbar);
