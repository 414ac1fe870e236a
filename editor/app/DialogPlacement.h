// Placement of the editor's dialogs and the system's common dialogs.
#pragma once

#include <windows.h>

namespace app {
// Centres `dialog` over `owner` (the editor's main window when it has none),
// kept inside the work area of the owner's monitor.
void CentreOverOwner(HWND dialog, HWND owner);
// Centres `window` on the primary screen, as sized now.
void CentreOnScreen(HWND window);
}  // namespace app
