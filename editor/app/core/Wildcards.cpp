/*
 * Tests file names against patterns of '*' and '?' without regard to case; a match has to cover
 * the whole name.
 */
#include "Wildcards.h"

#include <cwctype>

#include "AppTexts.h"

namespace batch {
bool HasWildcards(const std::wstring& path) {
  return texts::FileNameOnly(path).find_first_of(L"*?") != std::wstring::npos;
}

bool MatchesWildcard(const std::wstring& name, const std::wstring& pattern) {
  // Walks both once, going back only to just after the last '*' seen.
  std::size_t n = 0, p = 0, starAt = std::wstring::npos, resumeAt = 0;
  const auto same = [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); };
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == L'?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::wstring::npos) {
      // Lets the last '*' take one more character and tries again: "*ab" on "aab" fails at the
      // second a, then matches from there.
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}
}  // namespace batch
