// The dialog's own painting: its background (colour, 64-band gradient or a
// bitmap), the colours of its controls and the masked pictures.
#pragma once

#include <windows.h>

// The background bitmap to load at the next erase.
void MakeBackgroundPending(const char* name);
BOOL EraseDialogBackground(HWND dialog, HDC dc);
// The brush for a control's colour message, or 0 for the default handling.
HBRUSH ControlColor(HDC dc, HWND control);
// WM_DRAWITEM of a control; false for a picture that cannot be loaded.
BOOL DrawControlItem(const DRAWITEMSTRUCT& item);
void ReleasePaintingResources();
