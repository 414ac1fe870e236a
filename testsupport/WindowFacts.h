// What tests read back from real windows: class, text, place in a parent.
#pragma once

#include <windows.h>

#include <string>

std::string ClassOf(HWND window);
std::string TextOf(HWND window);
// The window's rectangle in its parent's client coordinates.
RECT PlaceIn(HWND parent, HWND window);
