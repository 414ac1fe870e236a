/*
 * Builds a new recent-files list or a menu text from its arguments and keeps no state, so the
 * caller has to store the list that comes back.
 */
#include "RecentFiles.h"

#include <algorithm>
#include <cwctype>

namespace recent {
namespace {
bool SameFile(const std::wstring& a, const std::wstring& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}
}  // namespace

std::vector<std::wstring> WithFile(const std::vector<std::wstring>& list, const std::wstring& path) {
  std::vector<std::wstring> out{path};
  // With ten old entries and a path not among them, the first nine follow it and the tenth falls
  // off.
  for (const std::wstring& entry : list)
    if (out.size() < kMaxFiles && !entry.empty() && !SameFile(entry, path)) out.push_back(entry);
  return out;
}

std::wstring MenuText(std::size_t index, const std::wstring& path) {
  const std::wstring number = std::to_wstring(index + 1);
  std::wstring text = number.substr(0, number.size() - 1) + L"&" + number.back() + L" ";
  for (wchar_t c : path) {
    if (c == L'&') text += L'&';
    text += c;
  }
  return text;
}
}  // namespace recent
