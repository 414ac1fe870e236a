// The modal parameter dialog "FILTERPARAM".
#pragma once

#include <windows.h>

// Runs the dialog owned by the host's window; returns IDOK, IDCANCEL or -1
// when the dialog could not be created.
INT_PTR RunParameterDialog(HWND owner);
