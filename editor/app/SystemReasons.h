// The system's reason for a failed call, in words a user reads.
#pragma once

#include <windows.h>

#include <string>

namespace app {
// The system's own text for an error code, with the editor's words where the
// system's would not tell a user what happened ("The disk is full.").
std::wstring SystemReason(DWORD error);
// The same for a COM result; a Win32 error inside one gets its own text.
std::wstring SystemReasonOf(HRESULT hr);
// Whether the error says there is no room left where a file was written.
bool IsDiskFull(DWORD error);
}  // namespace app
