#include "DialogPump.h"

bool RunDialogUntil(HWND dialog, const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > milliseconds) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_TIMER && !msg.hwnd) continue;
      // A message handled earlier may have destroyed the dialog, hence the check each time.
      if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
  return true;
}

bool RunDialogUntilIdle(HWND dialog, DWORD milliseconds) {
  return RunDialogUntil(
      dialog, [] { return HIWORD(GetQueueStatus(QS_ALLINPUT & ~QS_TIMER)) == 0; }, milliseconds);
}

void RunDialogFor(HWND dialog, DWORD milliseconds) {
  RunDialogUntil(
      dialog, [] { return false; }, milliseconds);
}
