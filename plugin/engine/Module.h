// The module's instance handle, saved when the process attaches.
#pragma once

#include <windows.h>

extern HINSTANCE gModule;

// Whether an address lies inside this module's image.
bool IsInModule(const void* address);
