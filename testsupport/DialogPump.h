// Runs a modal dialog's messages from inside a script that is answering it:
// dialog keys go through the dialog manager as in its own loop, and thread
// timers (the modal answerer's) are left out, so that the answerer does not
// step in while the script still works on the dialog.
#pragma once

#include <windows.h>

#include <functional>

// Runs the messages until `done` holds (true) or `milliseconds` have gone
// by without it (false).
bool RunDialogUntil(HWND dialog, const std::function<bool()>& done, DWORD milliseconds);
// Runs the messages until the thread has none waiting but its timers: every
// posted, sent and input message handled and every window painted.
bool RunDialogUntilIdle(HWND dialog, DWORD milliseconds = 5000);
void RunDialogFor(HWND dialog, DWORD milliseconds);
