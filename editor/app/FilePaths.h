// Paths as the system's file calls take them, at any length.
#pragma once

#include <string>

namespace app {
// The full form of `path`; the path itself when the system cannot make one.
std::wstring FullPath(const std::wstring& path);
// `path` in the form every file call takes whatever its length: long ones
// full and extended ("\\?\C:\..."), short ones as they are. Messages show the
// user's own path, never this form.
std::wstring SystemPath(const std::wstring& path);
// Creates the folder and whichever of its parents are missing; returns the
// system's error, or 0 once the folder is there.
unsigned long CreateFolderWithParents(const std::wstring& folder);
}  // namespace app
