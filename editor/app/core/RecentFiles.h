// The recent-files list: the files last opened or saved, newest first, and
// the texts of their menu items.
#pragma once

#include <string>
#include <vector>

namespace recent {
inline constexpr std::size_t kMaxFiles = 10;

// `list` with `path` in front, once (names differing in case only are the
// same file on Windows), and at most kMaxFiles long.
std::vector<std::wstring> WithFile(const std::vector<std::wstring>& list, const std::wstring& path);

// The menu text of entry `index` (from 0): "&1 C:\photos\a.jpg" up to
// "1&0 ...", the access key being its number; a '&' of the path is doubled
// so that it shows as itself.
std::wstring MenuText(std::size_t index, const std::wstring& path);
}  // namespace recent
