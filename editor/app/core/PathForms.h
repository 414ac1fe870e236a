// Forms and parts of paths. Paths longer than the system's old limit: its
// file calls take them in the extended form only ("\\?\C:\..."), which they
// pass on without rewriting.
#pragma once

#include <string>
#include <vector>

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

// What a name typed into a file dialog whose folder is `folder` names: a
// full path as it is, "\\a.png" on the folder's drive, anything else within
// the folder. "." and ".." parts are left for the system to resolve.
std::wstring JoinTyped(const std::wstring& folder, const std::wstring& typed);
// The names typed into a file dialog's name box: each quoted one of
// "\"a.png\" \"b.png\"", else the whole text without its outer spaces.
std::vector<std::wstring> TypedNames(const std::wstring& text);
// A path shown in a message: at most `most` characters, the middle of a
// longer one given as "...".
std::wstring Shortened(const std::wstring& path, std::size_t most);
}  // namespace pathforms
