// Fonts of the editor's windows, sized in points for a DPI, and how far a
// layout drawn at 96 DPI grows for the texts it shows in them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "LayoutScale.h"
#include "OwnedHandles.h"

namespace app {
// The DPI `window` lays itself out for: its monitor's where the system tells
// one per window, else the screen's.
int DpiOf(HWND window);
int ScreenDpi();
// A system metric (GetSystemMetrics' index) at `window`'s DPI.
int SystemMetricFor(HWND window, int index);

// A font of `points` size at `dpi` (0: the screen's).
OwnedFont MakeFont(const wchar_t* face, int points, int weight = FW_NORMAL, int dpi = 0);

// The scale of a layout drawn at 96 DPI for texts in `face` at `points`, now
// shown in `font` at `dpi`: the DPI's, or more where the texts grew more.
TLayoutScale LayoutScaleFor(int dpi, HFONT font, const wchar_t* face, int points,
                            const std::vector<std::wstring>& texts);
}  // namespace app
