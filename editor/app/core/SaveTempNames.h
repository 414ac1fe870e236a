// The names of the files a save writes before it moves the finished one over
// its target: they say which program wrote them, for which target and in
// which process, so that a later save can tell its own leftovers apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tempnames {
// "photo.tif.~Pictavo-1234-1.tmp" for the target "photo.tif", written by
// process 1234 in its first such file. A name too long to fit beside the
// suffix within one path component is shortened the same way every time.
std::wstring SaveTempName(const std::wstring& targetName, std::uint32_t process, std::uint32_t serial);
// What every such name for the target matches, for a folder search:
// "photo.tif.~Pictavo-*.tmp".
std::wstring SaveTempPattern(const std::wstring& targetName);
// The process that wrote `name`, when it is a name SaveTempName gives for
// this target; nothing for any other name.
std::optional<std::uint32_t> SaveTempOwner(const std::wstring& name, const std::wstring& targetName);

// The most characters one path component holds.
inline constexpr std::size_t kLongestComponent = 255;
}  // namespace tempnames
