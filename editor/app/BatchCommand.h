// Apply Last Filter to Files: from the Filters menu, and from the command
// line as Pictavo.exe /batch OUTDIR FILE...
#pragma once

#include <windows.h>

#include "BatchCommandLine.h"

namespace app {
// Asks for the files and the output folder, runs the remembered filter over
// them with a progress window and reports the outcome in a box.
void ApplyLastFilterToFiles(HWND owner);

// Applies the remembered filter to the files without showing a window,
// appending a line per file to "batch.log" in the output folder. Returns the
// program's exit code: 0 every file done, 1 some not, 2 nothing could be done
// (3, batch::kCrashed, comes from BatchCrashGuard when a fault ends it).
int RunBatchCommandLine(const batch::Arguments& arguments);

inline constexpr const wchar_t* kBatchLogName = L"batch.log";
}  // namespace app
