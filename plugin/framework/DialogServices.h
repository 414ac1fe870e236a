// Files and system services of the dialog: the search for image and sound
// files, named bitmaps, sounds and the tablet-pen property.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The full path of a file of that name in the current directory, then in
// the directories of "PATH", then of "ZQ_PATH"; the name itself otherwise.
std::string FindImageFile(const char* name);
// The module's bitmap resource of that name, else the bitmap file found by
// the search; null when neither loads.
HBITMAP LoadNamedBitmap(const char* name, bool keyed = false);
std::int32_t PlayDialogSound(const char* name);
void SetPenServiceProperty(int slot);
