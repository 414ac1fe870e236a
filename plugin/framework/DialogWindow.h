// The open parameter dialog and its run-time state (module globals, alive
// while the module is loaded; only the window is cleared at close).
#pragma once

#include <windows.h>

#include <cstdint>

#include "ParameterBlock.h"
#include "ParameterDialog.h"

struct DialogState {
  HWND tooltip;
  int actionSlot;
  bool dragging;
  bool painted;
  bool sizeChanged;
  bool maximized;
  bool layingOut;
  bool tabChanging;
  int dispatchDepth;
  int clickDepth;
  int skippedClicks;
  bool cancelRequested;
  POINT minTrack, maxTrack;  // pixels; 0 means none
  HCURSOR previewCursor;
};

extern DialogState gDialog;

// Timers of the dialog window.
enum DialogTimer : UINT_PTR {
  TIMER_PREVIEW = 1,
  TIMER_HOVER = 2,
  TIMER_USER_FIRST = 3,  // user timers 0 to 9
  TIMER_USER_LAST = 12,
  TIMER_ACTION_SLOW = 1000,
  TIMER_ACTION_FAST = 1001,
};

inline HWND MainWindow(const ControlRecord& c) { return static_cast<HWND>(c.window); }
inline HWND ValueBox(const ControlRecord& c) { return static_cast<HWND>(c.editWindow); }
inline HWND Label(const ControlRecord& c) { return static_cast<HWND>(c.labelWindow); }
