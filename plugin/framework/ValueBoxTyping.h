// Typing into a slider's value box: the box takes only what the slider's
// range can hold, and shows the value the slider took on Enter and when the
// focus leaves it.
#pragma once

#include <windows.h>

// Watches the keys typed into a newly made value box.
void WatchValueBoxTyping(HWND box);
// Writes the slider's applied value into its box, whether it has the focus
// or not; the box's change notice that follows is no typing.
void ShowAppliedValue(int slot);
// True while ShowAppliedValue writes.
bool WritingValueBox();
