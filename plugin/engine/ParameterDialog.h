// The modal parameter dialog "FILTERPARAM": the engine's one way into the
// dialog, which the framework above defines (ParameterDialog.cpp).
#pragma once

#include <windows.h>

// Runs the dialog owned by the host's window; returns IDOK, IDCANCEL or -1
// when the dialog could not be created.
INT_PTR RunParameterDialog(HWND owner);

// The dialog while it is open, else null: the owner of the module's messages
// and pauses. The framework sets it.
extern HWND gDialogWindow;
