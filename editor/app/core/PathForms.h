// Forms and parts of paths. Paths longer than the system's old limit: its
// file calls take them in the extended form only ("\\?\C:\..."), which they
// pass on without rewriting.
#pragma once

#include <string>

namespace pathforms {
// Shorter paths work everywhere as they are (folders were limited to 12
// characters less than files).
inline constexpr std::size_t kLongestPlainPath = 247;

// A full path as the file calls take it at any length: "C:\a\b" becomes
// "\\?\C:\a\b", "\\server\share\a" becomes "\\?\UNC\server\share\a"; a path
// short enough, one already extended, a device path and anything that is not
// a full path stay as they are. `fullPath` must already be full and
// normalised (backslashes, no "." or ".." parts): the extended form is taken
// literally.
std::wstring ExtendedLengthPath(const std::wstring& fullPath);

// How long the root of a full path is, up to the start of its first folder:
// "C:\", "\\?\C:\" or "\\server\share\"; npos for a path without such a root.
std::size_t RootLength(const std::wstring& fullPath);

// The folder part of a path with its final separator ("C:\a\" of
// "C:\a\b.png", "C:" of "C:b.png"); ".\" for a bare name. The rest is the
// name texts::FileNameOnly gives.
std::wstring FolderOf(const std::wstring& path);
}  // namespace pathforms
