// Dialog units of the open dialog's font, both ways.
#pragma once

#include <windows.h>

#include <cstdint>

#include "LayoutRules.h"

std::int32_t DialogToPixelsX(std::int32_t n);
std::int32_t DialogToPixelsY(std::int32_t n);
std::int32_t PixelsToDialogX(std::int32_t n);
std::int32_t PixelsToDialogY(std::int32_t n);
// A rectangle in dialog units as client pixels (left, top, right, bottom).
RECT UnitsToPixels(const UnitRect& r);
// A window's place in the dialog's client area, in dialog units.
UnitRect WindowUnitRect(HWND window);
// The dialog's client size in dialog units.
SIZE ClientSizeInUnits();
// The dialog's font, or null.
HFONT DialogFont();
