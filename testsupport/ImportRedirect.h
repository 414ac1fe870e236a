// Points one imported function of a loaded module at a replacement, so that
// benchmarks can take out what a module waits for (its pauses).
#pragma once

#include <windows.h>

// False when the module does not import `function` from `dll` by name.
bool RedirectImport(HMODULE module, const char* dll, const char* function, const void* replacement);
