// The batch from the command line: Pictavo.exe /batch OUTDIR FILE...
#pragma once

#include "BatchCommandLine.h"

namespace app {
// Applies the remembered filter to the files without showing a window,
// appending a line per file to "batch.log" in the output folder. Returns the
// program's exit code: 0 every file done, 1 some not, 2 nothing could be done.
int RunBatchCommandLine(const batch::Arguments& arguments);

inline constexpr const wchar_t* kBatchLogName = L"batch.log";
}  // namespace app
