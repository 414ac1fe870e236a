// The windows beside a control's main window: the value box and label of a
// slider, the label of a list bar, placed in dialog units.
#pragma once

#include <windows.h>

#include "DialogUnits.h"
#include "ParameterBlock.h"

constexpr UINT kControlMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
BOOL MoveToUnits(HWND w, const UnitRect& u, UINT flags);

bool IsVerticalSlider(const ControlRecord& c);
// Stores the pixel extent of a label's (expanded) text in the control's font.
void MeasureLabel(ControlRecord& c, const char* text);
// Places the value box and label of a slider, the label of a list bar.
void PlaceControlParts(int slot);
// Measures, places and shows the label of a slider or list bar.
void RefreshSliderLabel(int slot);
