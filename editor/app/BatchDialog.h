// The batch's question before it starts: the folder its results go to.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace app {
// Says how many files the filter is applied to and offers `suggested` as the
// folder, with a Browse button; nullopt when cancelled.
std::optional<std::wstring> AskBatchFolder(HWND owner, const std::wstring& filterName, int fileCount,
                                           const std::wstring& suggested);
}  // namespace app
