// Runs a modal dialog's messages from inside a script that is answering it:
// dialog keys go through the dialog manager as in its own loop, and thread
// timers (the modal answerer's) are left out, so that the answerer does not
// step in while the script still works on the dialog.
#pragma once

#include <windows.h>

#include <functional>

bool RunDialogUntil(HWND dialog, const std::function<bool()>& done, DWORD milliseconds);
void RunDialogFor(HWND dialog, DWORD milliseconds);
