// The boundary of the module's dialog procedures: nothing may unwind or
// jump through the system's dialog manager, so a C++ exception or a fault
// in a handler ends the dialog as failed, after the framework's notice.
#pragma once

#include <windows.h>

using DialogHandler = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

INT_PTR RunDialogHandler(DialogHandler handler, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
