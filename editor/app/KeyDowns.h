// The key presses a filter run keeps from the editor.
#pragma once

// Takes every waiting key-down off the queue, for any window; true when
// Escape was among them.
bool TakeKeyDowns();
