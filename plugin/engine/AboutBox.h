// The module's About box, shown for the about selector.
#pragma once

#include <windows.h>

void ShowAboutBox(HWND owner);
