// Fonts of the editor's windows, sized in points for the screen.
#pragma once

#include <windows.h>

#include "OwnedHandles.h"

namespace app {
// A font of `points` size for the screen.
OwnedFont MakeFont(const wchar_t* face, int points, int weight = FW_NORMAL);
}  // namespace app
