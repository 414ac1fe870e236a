// What the editor's benchmarks share: a process set up as Pictavo.exe sets
// itself up before its main window, and the pump that lets the windows paint.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "AppTexts.h"
#include "Application.h"

namespace bench {
// COM, the common controls and the title, as the program's entry makes them.
inline void SetUpAsTheEditor() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  app::SetTitle(texts::Title());
}

// Handles every message waiting, paints included.
inline void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}
}  // namespace bench
