// The module's pictures on a scaled screen. Each is drawn again at twice its
// size (resource NAME-2x.bmp beside NAME.bmp): at 200 % and above that
// drawing is taken as it is, between 100 % and 200 % it is scaled down to
// the screen's size (with the system's halftone filter, or to the nearest
// pixels for a picture whose key colour must stay exact), and at 100 % the
// picture is the one drawn for it.
#pragma once

#include <windows.h>

// The DPI of `window` (its monitor's where the system tells one per window),
// else the screen's.
int WindowDpi(HWND window);

// The module's bitmap resource `name` (a name or a number) for a window of
// `dpi`, its large drawing found under `largeName` (by default the name with
// "-2x" before its extension); null when the module holds no `name`. The
// caller owns the bitmap.
HBITMAP LoadScaledBitmap(const char* name, int dpi, bool keyed = false, const char* largeName = nullptr);
