// File name patterns as Windows command-line tools take them: '*' stands
// for any run of characters, '?' for any one, letters match in either case.
#pragma once

#include <string>

namespace batch {
// Whether the last part of `path` (its name, not its folder) holds '*' or '?'.
bool HasWildcards(const std::wstring& path);
// Whether `name` (without a folder) matches `pattern` as a whole.
bool MatchesWildcard(const std::wstring& name, const std::wstring& pattern);
}  // namespace batch
