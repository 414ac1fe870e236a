// Points one imported function of a loaded module at a replacement, so that
// benchmarks can take out what a module waits for (its pauses).
#pragma once

#include <windows.h>

// False when the module does not import `function` from `dll` by name.
bool RedirectImport(HMODULE module, const char* dll, const char* function, const void* replacement);

// Points every pause of a module (its Sleep, and its waits for input that
// end at a time-out) at `pause`, which is given the milliseconds asked for;
// a wait then ends as if no input came. One routine for all modules at a
// time. False when the module imports either function otherwise.
bool RedirectPauses(HMODULE module, void(WINAPI* pause)(DWORD milliseconds));
