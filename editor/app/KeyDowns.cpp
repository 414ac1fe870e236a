/*
 * Drains WM_KEYDOWN by peeking, so an empty queue ends it.
 */
#include "KeyDowns.h"

#include <windows.h>

bool TakeKeyDowns() {
  bool escape = false;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
    if (msg.wParam == VK_ESCAPE) escape = true;
  return escape;
}
