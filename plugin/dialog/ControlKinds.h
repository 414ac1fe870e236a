// One table of operations per control kind: which windows a kind is made
// of and how it shows a value, a text and a range, and what its
// notifications mean. Each kind family lives in its own unit.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ParameterBlock.h"
#include "core/ControlTypes.h"

// What a notification of a control's main window means.
struct ControlNotice {
  ControlEvent event = EV_OTHER;
  bool runAction = false;
  bool isClick = false;            // guarded against nested clicks
  std::int32_t previousValue = 0;  // before the change, 0 when none changed
};

struct KindOps {
  const char* className;  // null: the kind makes no window
  DWORD addedStyle;
  // Extra windows and set-up after the main window exists; false fails the creation.
  bool (*createParts)(int slot, ControlRecord& c);
  // Shows a value; answers the value to store.
  std::int32_t (*applyValue)(int slot, ControlRecord& c, std::int32_t value);
  // Shows the record's text.
  void (*applyText)(int slot, ControlRecord& c);
  // Gives the window the stored range; answers the kind's result.
  std::int32_t (*applyRange)(ControlRecord& c);
  // A WM_COMMAND notification of the main window.
  ControlNotice (*notice)(int slot, ControlRecord& c, WORD code);
};

const KindOps& OpsOf(std::int32_t kind);

// The kind families' tables.
extern const KindOps kSliderOps;            // 1
extern const KindOps kTrackbarSliderOps;    // 13
extern const KindOps kScrollBarOps;         // 2
extern const KindOps kTrackbarOps;          // 3
extern const KindOps kStandardTrackbarOps;  // 33333333
extern const KindOps kButtonOps;            // 6, 7, 10
extern const KindOps kPlainButtonOps;       // 8, 9
extern const KindOps kListBoxOps;           // 11
extern const KindOps kListBarOps;           // 28
extern const KindOps kComboOps;             // 12
extern const KindOps kEditOps;              // 15
extern const KindOps kStaticOps;            // 16 to 18, 20 to 22
extern const KindOps kMaskedBitmapOps;      // 19
extern const KindOps kTabOps;               // 27

// Shared pieces of the kind units.
bool IsVerticalSlider(const ControlRecord& c);
// The window text of a kind that shows the expanded record text.
void ShowExpandedText(HWND window, const ControlRecord& c);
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
// Measures, places and shows the label of a slider or list bar.
void RefreshSliderLabel(int slot);
// A scroll bar or slider value: clamped, steps signed, bar placed.
std::int32_t ApplyBarValue(ControlRecord& c, std::int32_t value, bool trackbar);
