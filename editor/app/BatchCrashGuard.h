// An unattended batch never waits on a crash dialog that nobody will close:
// a fault nothing else caught, on any thread, is written to the batch's log
// and ends the process with its own exit code (batch::kCrashed).
#pragma once

#include <windows.h>

namespace app {
// From here on for the rest of the process; asks the system to show no
// error boxes either.
void GuardBatchAgainstCrashes();
// The open log the crash's line is appended to (borrowed; nullptr for none).
void SetBatchCrashLog(HANDLE log);
}  // namespace app
